#pragma once
#include <string>

#include "report/angle_report.h"
#include "report/report_options.h"

// The gear could not be assembled: the solver's message, and where ("at lift-arm angle 15",
// "while computing ro", ...).
struct GearFailure {
  std::string where;
  std::string message;
};

// Sets the gear up for `set` (computing ro by the chosen criterion when it is 0), makes
// the mid-gear pass, then solves a revolution per angle and reads its events. Throws
// GearFailure when a solver cannot go on.
Report build_report(const locodata& set, const ReportOptions& options, bool keep_revolutions);
