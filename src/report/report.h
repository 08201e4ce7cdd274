#pragma once
#include "report/report_options.h"

namespace report {

// Runs the batch report: reads the set, sets the gear up, solves a revolution per angle and
// writes the chosen outputs. Returns the exit status (0, 2 for bad input, 3 when the gear
// cannot be assembled); messages go to standard error.
int run_report(const ReportOptions& options);

}  // namespace report
