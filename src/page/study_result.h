#pragma once
#include <nlohmann/json.hpp>

#include "study/results.h"

namespace page {

// The study's figures as the page reads them, in the objects of the report's JSON: the set
// as it was studied (ro computed when asked), the setup figures, and each notch's events,
// with its oval points (piston position and valve travel at each crank degree) when `ovals`
// and the revolutions were kept, and its poses when they were kept: one row of numbers a
// crank degree, in the order of "pose_columns" (the columns of the poses file).
nlohmann::ordered_json study_result(const study::Results& results, bool ovals);

}  // namespace page
