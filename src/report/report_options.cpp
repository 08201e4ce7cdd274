#include "report/report_options.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/angle_lists.h"
#include "cli/option_values.h"
#include "cli/shell.h"
#include "export/svg_chart.h"

namespace report {

namespace {

// The poses, the drawing and the animation: what goes with what, and what fits.
void check_motion_options(const CLI::App& app, ReportOptions& options, const std::string& step,
                          const std::string& poses_format, const std::string& crank) {
  if (options.poses.empty() && (app.count("--step") || !poses_format.empty()))
    throw std::invalid_argument("--step and --poses-format go with --poses FILE");
  if (!step.empty()) options.step = static_cast<int>(cli::whole_value(step, "--step", 1, 360));
  if (360 % options.step != 0)
    throw std::invalid_argument("--step " + std::to_string(options.step) +
                                " is not a whole divisor of 360");
  options.poses_format = poses_format == "json"  ? exports::PosesFormat::json
                         : poses_format == "csv" ? exports::PosesFormat::csv
                         : options.poses == "-"  ? exports::PosesFormat::csv
                                                 : poses_format_of(options.poses);
  bool crank_given = app.count("--crank") > 0;
  if (options.dxf.empty() == crank_given)
    throw std::invalid_argument("--dxf FILE and --crank DEG go together");
  if (!crank.empty())
    options.crank = static_cast<int>(cli::whole_value(crank, "--crank", -360, 360));
  for (const auto& [path, option] :
       {std::pair{&options.dxf, "--dxf"}, std::pair{&options.svg_motion, "--svg-motion"}})
    if (!path->empty() && options.angles.size() != 1)
      throw std::invalid_argument(std::string(option) + " shows one lift-arm angle, " +
                                  std::to_string(options.angles.size()) + " were given");
  int to_standard_output = 0;
  for (const std::string* path :
       {&options.svg, &options.png, &options.poses, &options.dxf, &options.svg_motion})
    to_standard_output += *path == "-";
  if (to_standard_output > 1)
    throw std::invalid_argument("only one output can go to standard output (-)");
}

}  // namespace

exports::PosesFormat poses_format_of(const std::string& path) {
  std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".json" ? exports::PosesFormat::json : exports::PosesFormat::csv;
}

ParsedCommandLine parse_command_line(int argc, char** argv) {
  cli::Shell shell("walschaerts-report",
                   "Valve events of a Walschaerts valve gear for many lift-arm angles at once.");
  CLI::App& app = shell.app();
  ReportOptions options;
  std::vector<std::string> angles;
  std::string sweep, exhaust_lap, format = "text";
  shell.add_common_options(
      options, {"which set of DATAFILE: 1-based number or title",
                "how to compute ro when the set's ro is 0: total (equal total swing) or half "
                "(equal swing at half stroke)",
                "threads that solve the angles side by side (default: every core it may use)"});
  shell
      .add_repeatable("--angles", angles,
                      "lift-arm angles from -90 to 90, comma separated; may be repeated "
                      "(default: 0); 25% is the notch of mean cut-off 25% in forward gear, "
                      "-25% in backward")
      ->type_name("LIST");
  app.add_option("--sweep", sweep,
                 "lift-arm angles from FROM to TO by STEP; in mean cut-off with a % on each part")
      ->type_name("FROM:TO:STEP");
  app.add_option("--exhaust-lap", exhaust_lap,
                 "exhaust lap for release and compression (negative: exhaust clearance)")
      ->type_name("E");
  app.add_option("--format", format, "what goes to standard output")
      ->check(cli::one_of({"text", "csv", "json"}))
      ->type_name("text|csv|json");
  app.add_option("--svg", options.svg, "the oval diagrams of all angles on one chart, as SVG")
      ->type_name("FILE");
  app.add_option("--png", options.png,
                 "the diagram screen of the interactive program for up to five angles, as PNG")
      ->type_name("FILE");

  std::string step, poses_format, crank;
  app.add_option("--poses", options.poses,
                 "every joint at every crank position of each angle's revolution, as CSV or "
                 "JSON (- for standard output)")
      ->type_name("FILE");
  app.add_option("--step", step, "crank degrees between poses, a whole divisor of 360 (default 1)")
      ->type_name("DEG");
  app.add_option("--poses-format", poses_format,
                 "form of the poses (default: json for a .json file, csv otherwise)")
      ->check(cli::one_of({"csv", "json"}))
      ->type_name("csv|json");
  app.add_option("--dxf", options.dxf,
                 "a CAD drawing (DXF R12) of the gear at one lift-arm angle and --crank")
      ->type_name("FILE");
  app.add_option("--crank", crank,
                 "crank angle of the --dxf drawing, whole degrees from -360 to 360")
      ->type_name("DEG");
  app.add_option("--svg-motion", options.svg_motion,
                 "the moving picture of one lift-arm angle as an animated SVG")
      ->type_name("FILE");

  return shell.parse<ReportOptions>(argc, argv, [&] {
    std::vector<cli::NotchItem> notches;
    if (!angles.empty()) notches = cli::notch_list(angles);
    if (!sweep.empty()) {
      std::vector<cli::NotchItem> swept = cli::notch_sweep(sweep);
      notches.insert(notches.end(), swept.begin(), swept.end());
    }
    if (notches.empty()) notches.push_back({0, false});
    for (const cli::NotchItem& notch : notches) {
      options.angles.push_back(notch.cutoff ? 0 : notch.value);
      options.cutoff_targets.push_back(notch.cutoff ? std::optional(notch.value) : std::nullopt);
    }
    options.format = format == "csv"    ? exports::ReportFormat::csv
                     : format == "json" ? exports::ReportFormat::json
                                        : exports::ReportFormat::text;
    if (!exhaust_lap.empty()) options.exhaust_lap = cli::length_value(exhaust_lap, "--exhaust-lap");
    if (!options.png.empty() && options.angles.size() > 5)
      throw std::invalid_argument("--png shows at most five angles, " +
                                  std::to_string(options.angles.size()) + " were given");
    if (!options.svg.empty() && options.angles.size() > exports::most_chart_angles)
      throw std::invalid_argument(
          "--svg shows at most " + std::to_string(exports::most_chart_angles) +
          " angles on one chart, " + std::to_string(options.angles.size()) + " were given");
    check_motion_options(app, options, step, poses_format, crank);
    return options;
  });
}

study::Definition study_definition(const ReportOptions& options) {
  study::Definition definition;
  definition.angles = options.angles;
  for (const std::optional<double>& target : options.cutoff_targets)
    if (target) definition.cutoff_targets = options.cutoff_targets;
  definition.ro_criterion = options.ro_criterion;
  definition.exhaust_lap = options.exhaust_lap;
  definition.jobs = options.jobs;
  return definition;
}

}  // namespace report
