#pragma once
#include <nlohmann/json.hpp>

#include "study/angle_report.h"

namespace page {

// The study's figures as the page reads them: the set as it was studied (ro computed when
// asked), the setup figures, and each notch's events (null: no such event in the
// revolution), with its oval points (piston position and valve travel at each crank degree)
// when `ovals`, which needs the revolutions kept.
nlohmann::ordered_json study_result(const study::Report& report, bool ovals);

}  // namespace page
