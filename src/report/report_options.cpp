/*
 * Turns the report's command line into checked ReportOptions, and those into the study's
 * definition. The parser stores words in locals and in the options, then a function handed to
 * shell.parse resolves them in order: notches first, then format, exhaust lap and chart limits,
 * and last the poses, drawing and animations, since several of their limits depend on how many
 * notches there are. A combination that cannot run is refused by throwing std::invalid_argument
 * with a message that names the option.
 */
#include "report/report_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/angle_lists.h"
#include "cli/option_values.h"
#include "cli/shell.h"
#include "export/gltf_writer.h"
#include "export/svg_chart.h"

namespace report {

namespace {

// The raw words of the motion options, read once the angles are known.
struct MotionWords {
  // An empty word means the option was not given, which a number with a default could not tell:
  // "--step 1" without a partner is refused even though 1 is the default.
  std::string step, poses_format, crank, dxf_version, seconds_per_turn;
};

// Refuses an option given without the one it depends on; an option that was not given passes
// whatever its partner.
void go_with(bool given, bool partner, const std::string& what) {
  if (given && !partner) throw std::invalid_argument(what);
}

// The poses, the drawing and the animations: what goes with what, and what fits.
void check_motion_options(const CLI::App& app, ReportOptions& options, const MotionWords& words) {
  // The envelope counts as a user of the step, so --step with --envelope alone passes here and is
  // refused further down for want of --dxf.
  bool per_turn = !options.poses.empty() || !options.svg_motion.empty() || !options.gltf.empty() ||
                  options.envelope;
  go_with(!words.step.empty(), per_turn,
          "--step goes with --poses, --svg-motion, --gltf or --envelope");
  go_with(!words.poses_format.empty(), !options.poses.empty(),
          "--poses-format goes with --poses FILE");
  // The lower bound of 1 also keeps the remainder below from dividing by zero.
  if (!words.step.empty())
    options.step = static_cast<int>(cli::whole_value(words.step, "--step", 1, 360));
  // A whole number of steps must close the revolution: 5 leaves no remainder and passes, 7 leaves
  // 3 and is refused. The default 1 passes too.
  if (360 % options.step != 0)
    throw std::invalid_argument("--step " + std::to_string(options.step) +
                                " is not a whole divisor of 360");
  // The first match wins: an asked-for format beats the file name, so "out.json" with
  // --poses-format csv is written as CSV. Standard output has no name to go by and takes CSV, and
  // with no poses at all the empty name also ends at CSV.
  options.poses_format = words.poses_format == "json"  ? exports::PosesFormat::json
                         : words.poses_format == "csv" ? exports::PosesFormat::csv
                         : options.poses == "-"        ? exports::PosesFormat::csv
                                                       : poses_format_of(options.poses);

  bool dxf = !options.dxf.empty();
  go_with(!words.crank.empty(), dxf, "--crank goes with --dxf FILE");
  go_with(options.envelope, dxf, "--envelope goes with --dxf FILE");
  go_with(!words.dxf_version.empty(), dxf, "--dxf-version goes with --dxf FILE");
  // A drawing needs something to draw, so --dxf by itself is refused instead of defaulting to some
  // crank angle.
  if (dxf && words.crank.empty() && !options.envelope)
    throw std::invalid_argument(
        "--dxf FILE draws the poses of --crank LIST, the --envelope, or both");
  if (!words.crank.empty()) options.cranks = cli::crank_angles(words.crank);
  // The other accepted word, ac1015, is the default already in the options, so it needs no branch.
  if (words.dxf_version == "r12") options.dxf_version = exports::DxfVersion::r12;

  bool animated = !options.svg_motion.empty() || !options.gltf.empty();
  go_with(!words.seconds_per_turn.empty(), animated,
          "--seconds-per-turn goes with --svg-motion or --gltf");
  // Narrower than the rule for --seconds-per-turn: a glTF file alone does not take labels.
  go_with(options.motion_labels, !options.svg_motion.empty(),
          "--labels goes with --svg-motion FILE");
  if (!words.seconds_per_turn.empty()) {
    options.seconds_per_turn = cli::number_value(words.seconds_per_turn, "--seconds-per-turn");
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(options.seconds_per_turn >= 0.01 && options.seconds_per_turn <= 3600))
      throw std::invalid_argument("--seconds-per-turn " + words.seconds_per_turn +
                                  " is not from 0.01 to 3600");
  }

  // These two outputs show a single notch. The count covers --angles and --sweep together, and a
  // cut-off notch counts as one like an angle.
  for (const auto& [path, option] :
       {std::pair{&options.dxf, "--dxf"}, std::pair{&options.svg_motion, "--svg-motion"}})
    if (!path->empty() && options.angles.size() != 1)
      throw std::invalid_argument(std::string(option) + " shows one lift-arm angle, " +
                                  std::to_string(options.angles.size()) + " were given");
  if (!options.gltf.empty()) {
    if (options.unit == data::Unit::none)
      throw std::invalid_argument(
          "--gltf needs --unit in|mm: a glTF file is in metres, and the set's lengths have no "
          "unit unless told");
    if (options.angles.size() > exports::most_gltf_notches)
      throw std::invalid_argument(
          "--gltf animates at most " + std::to_string(exports::most_gltf_notches) +
          " lift-arm angles, " + std::to_string(options.angles.size()) + " were given");
  }
  // Each comparison adds 1 for a path that is "-", so "--poses - --svg -" gives 2 and is refused,
  // while one such path passes.
  int to_standard_output = 0;
  for (const std::string* path : {&options.svg, &options.png, &options.poses, &options.dxf,
                                  &options.svg_motion, &options.gltf})
    to_standard_output += *path == "-";
  if (to_standard_output > 1)
    throw std::invalid_argument("only one output can go to standard output (-)");
  (void)app;
}

}  // namespace

// Compares the last five characters in lower case: "run.JSON" gives JSON, as does a bare ".json".
// A shorter path, "-" and the empty one included, leaves the tail empty and gives CSV.
exports::PosesFormat poses_format_of(const std::string& path) {
  std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  // std::tolower is undefined for negative values other than EOF, so bytes above 127 must arrive
  // as unsigned char.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".json" ? exports::PosesFormat::json : exports::PosesFormat::csv;
}

// The options are registered with references to these locals, and the function at the end captures
// them by reference, so they must stay alive until shell.parse returns.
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

  MotionWords words;
  app.add_option("--poses", options.poses,
                 "every joint at every crank position of each angle's revolution, as CSV or "
                 "JSON (- for standard output)")
      ->type_name("FILE");
  app.add_option("--step", words.step,
                 "crank degrees between poses, animation frames and glTF keys, a whole divisor "
                 "of 360 (default 1)")
      ->type_name("DEG");
  app.add_option("--poses-format", words.poses_format,
                 "form of the poses (default: json for a .json file, csv otherwise)")
      ->check(cli::one_of({"csv", "json"}))
      ->type_name("csv|json");
  app.add_option("--dxf", options.dxf,
                 "a CAD drawing (DXF) of the gear at one lift-arm angle: the poses of --crank, "
                 "the --envelope or both")
      ->type_name("FILE");
  app.add_option("--crank", words.crank,
                 "crank angles of the --dxf poses, whole degrees from -360 to 360: a list or "
                 "FROM:TO:STEP")
      ->type_name("LIST");
  app.add_option("--dxf-version", words.dxf_version,
                 "ac1015 (AutoCAD 2000, with the unit; the default) or r12")
      ->check(cli::one_of({"ac1015", "r12"}))
      ->type_name("ac1015|r12");
  app.add_flag("--envelope", options.envelope,
               "the --dxf drawing also shows every moving joint's path over a revolution and "
               "the die's sweep in the link");
  app.add_option("--svg-motion", options.svg_motion,
                 "the moving picture of one lift-arm angle as an animated SVG")
      ->type_name("FILE");
  app.add_option("--gltf", options.gltf,
                 "the gear turning at each lift-arm angle (at most 12) as a glTF 2.0 animation, "
                 ".glb binary or .gltf text; needs --unit")
      ->type_name("FILE");
  app.add_option("--seconds-per-turn", words.seconds_per_turn,
                 "seconds of animation a revolution takes (default 4)")
      ->type_name("S");
  app.add_flag("--labels", options.motion_labels, "the joints' letters on the --svg-motion");

  return shell.parse<ReportOptions>(argc, argv, [&] {
    // Listed notches come before swept ones, each group in its own order; duplicates are kept.
    std::vector<cli::NotchItem> notches;
    if (!angles.empty()) notches = cli::notch_list(angles);
    if (!sweep.empty()) {
      std::vector<cli::NotchItem> swept = cli::notch_sweep(sweep);
      notches.insert(notches.end(), swept.begin(), swept.end());
    }
    // With neither --angles nor --sweep the report is for mid gear, a plain angle of 0.
    if (notches.empty()) notches.push_back({0, false});
    // The two vectors grow together, so an index means the same notch in both. A cut-off leaves 0
    // in angles as a placeholder: "10,25%" gives angles 10, 0 and targets none, 25.
    for (const cli::NotchItem& notch : notches) {
      options.angles.push_back(notch.cutoff ? 0 : notch.value);
      options.cutoff_targets.push_back(notch.cutoff ? std::optional(notch.value) : std::nullopt);
    }
    // The words were checked when the option was parsed, so what is neither csv nor json here is
    // text.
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
    // Must come after the notches are in the options, because the drawing and animation limits
    // count them.
    check_motion_options(app, options, words);
    return options;
  });
}

// Copies what the command line decides for the study; the set, the full gear search and what to
// keep stay at the definition's own defaults.
study::Definition study_definition(const ReportOptions& options) {
  study::Definition definition;
  definition.angles = options.angles;
  // One target is enough to copy the whole vector, which keeps it in step with the angles. With
  // none it stays empty, which the definition reads as plain angles throughout.
  for (const std::optional<double>& target : options.cutoff_targets)
    if (target) definition.cutoff_targets = options.cutoff_targets;
  definition.ro_criterion = options.ro_criterion;
  definition.exhaust_lap = options.exhaust_lap;
  definition.jobs = options.jobs;
  return definition;
}

}  // namespace report
