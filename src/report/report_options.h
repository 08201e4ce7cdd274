#pragma once
#include <optional>
#include <string>
#include <vector>

#include "report/command_line.h"

namespace report {

// What one run of the batch report is asked to do.
enum class RoCriterion { total, half };  // equal total swing (1), equal swing at half stroke (2)
enum class ReportFormat { text, csv, json };
enum class PosesFormat { csv, json };

struct ReportOptions {
  std::string datafile;        // empty: the built-in default set
  std::string set;             // 1-based number or title; empty: the only set
  std::vector<double> angles;  // lift-arm angles in the order given
  std::optional<RoCriterion> ro_criterion;
  double exhaust_lap = 0;  // negative: exhaust clearance
  ReportFormat format = ReportFormat::text;
  std::string svg;    // empty: no SVG
  std::string png;    // empty: no PNG
  std::string poses;  // empty: no poses; "-" standard output
  int step = 1;       // crank degrees between poses, a divisor of 360
  PosesFormat poses_format = PosesFormat::csv;
  std::string dxf;         // empty: no drawing
  int crank = 0;           // crank angle of the drawing
  std::string svg_motion;  // empty: no animation
  unsigned jobs = 1;       // threads solving the angles side by side
};

// Options to run, or the status and text of a command line that does not run.
using ParsedCommandLine = ParsedLine<ReportOptions>;

ParsedCommandLine parse_command_line(int argc, char** argv);

// The form a poses file takes when none is asked for: JSON for a name ending in ".json"
// (any case), CSV otherwise and for standard output.
PosesFormat poses_format_of(const std::string& path);

// "FROM:TO:STEP" to the angles FROM, FROM + STEP, ... up to TO; throws std::invalid_argument.
std::vector<double> sweep_angles(const std::string& text);

}  // namespace report
