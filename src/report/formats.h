#pragma once
#include <string>

#include "report/angle_report.h"

// The report as a lined-up text table, as CSV, and as JSON.
std::string format_text(const Report& report);
std::string format_csv(const Report& report);
std::string format_json(const Report& report);

// A number in its shortest form that reads back to the same double ("15", "-7.5").
std::string shortest(double value);
