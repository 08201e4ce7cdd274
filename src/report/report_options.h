#pragma once
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/common_options.h"
#include "export/dxf_writer.h"
#include "export/formats.h"
#include "export/poses.h"
#include "study/definition.h"

namespace report {

// What one run of the batch report is asked to do, beyond what the tuner is also told.
struct ReportOptions : cli::CommonOptions {
  std::vector<double> angles;  // lift-arm angles in the order given
  // Per angle, the mean cut-off in percent whose notch takes that angle's place (empty: the
  // angle itself); the angles found come with the report.
  std::vector<std::optional<double>> cutoff_targets;
  double exhaust_lap = 0;  // negative: exhaust clearance
  exports::ReportFormat format = exports::ReportFormat::text;
  std::string svg;    // empty: no SVG
  std::string png;    // empty: no PNG
  std::string poses;  // empty: no poses; "-" standard output
  int step = 1;       // crank degrees between poses, animation frames and keys, a divisor of 360
  exports::PosesFormat poses_format = exports::PosesFormat::csv;
  std::string dxf;             // empty: no drawing
  std::vector<double> cranks;  // the drawing's poses, in the order given
  exports::DxfVersion dxf_version = exports::DxfVersion::ac1015;
  bool envelope = false;   // the drawing's motion envelope
  std::string svg_motion;  // empty: no animation
  std::string gltf;        // empty: no 3D animation
  double seconds_per_turn = 4;
  bool motion_labels = false;  // the joints' letters on the animated SVG
};

// What the study itself is asked: the angles, ro's criterion, the exhaust lap, the threads.
study::Definition study_definition(const ReportOptions& options);

// Options to run, or the status and text of a command line that does not run.
using ParsedCommandLine = cli::ParsedLine<ReportOptions>;

ParsedCommandLine parse_command_line(int argc, char** argv);

// The form a poses file takes when none is asked for: JSON for a name ending in ".json"
// (any case), CSV otherwise and for standard output.
exports::PosesFormat poses_format_of(const std::string& path);

}  // namespace report
