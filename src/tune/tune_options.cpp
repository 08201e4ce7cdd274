/*
 * Turns the tuner's command line into a TuneOptions, refusing a bad value with
 * std::invalid_argument. It works in two stages: most options are first stored as plain text, then
 * the callback given to shell.parse converts them and checks them against one another, an empty
 * text leaving the struct's default in place. The order inside that callback matters: the notches
 * are read before the cut-off targets that refer to them, and the list of varied dimensions is
 * settled before the ranges are checked against it.
 */
#include "tune/tune_options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "cli/angle_lists.h"
#include "cli/option_values.h"
#include "cli/shell.h"
#include "data/fields.h"
#include "data/shortest_number.h"

namespace tune {

namespace {

// The ceiling for --max-evals. A billion still fits a long of 32 bits, whose greatest value is
// 2147483647.
constexpr long most_evals = 1000000000;

// "NAME=VALUE" split at the first '='.
std::pair<std::string, std::string> assignment(const std::string& text, const std::string& option) {
  std::size_t at = text.find('=');
  // Both halves must be non-empty, which add_cutoff relies on when it looks at the last character
  // of the name. A later '=' stays in the value: a=b=c gives a and b=c, while =5 and a= are
  // refused.
  if (at == std::string::npos || at == 0 || at + 1 == text.size())
    throw std::invalid_argument(option + " takes NAME=VALUE, not \"" + text + "\"");
  return {text.substr(0, at), text.substr(at + 1)};
}

// Replaces the default notches by the listed ones and fills angles and notch_cutoffs in step, so
// that index i means the same notch in both. Clearing angles is enough, because notch_cutoffs is
// empty until this call.
void read_notches(const std::vector<std::string>& values, TuneOptions& options) {
  std::vector<cli::NotchItem> notches = cli::notch_list(values);
  options.angles.clear();
  for (auto notch = notches.begin(); notch != notches.end(); ++notch) {
    // The search covers the items before this one and returns the end of that stretch, the notch
    // itself, when none equals it. In 25,15,25 the third item finds the first and is refused.
    if (std::find(notches.begin(), notch, *notch) != notch)
      throw std::invalid_argument("--angles names the notch " + data::shortest(notch->value) +
                                  (notch->cutoff ? "%" : "") + " twice");
    // A cut-off notch has no angle of its own yet, so 0 fills its slot and the cut-off goes to the
    // other list: 15,25% gives angles 15, 0 and cut-offs none, 25.
    options.angles.push_back(notch->cutoff ? 0 : notch->value);
    options.notch_cutoffs.push_back(notch->cutoff ? std::optional(notch->value) : std::nullopt);
  }
}

// The 0 in the slot of a cut-off notch must not match an asked-for angle of 0, hence the first
// test. notch_cutoffs is empty when --angles was not given, so its size is checked before it is
// indexed; i itself must lie within angles.
bool is_angle_notch(const TuneOptions& options, std::size_t i, double angle) {
  bool target = i < options.notch_cutoffs.size() && options.notch_cutoffs[i];
  return !target && options.angles[i] == angle;
}

std::vector<std::string> vary_list(const std::vector<std::string>& values) {
  std::vector<std::string> names;
  for (const std::string& word : cli::list_items(values, "--vary")) {
    if (!data::length_field_named(word))
      throw std::invalid_argument("--vary: \"" + word +
                                  "\" is not one of the nineteen dimensions (yg pk eh qf qt ab "
                                  "db dd1 pr ao pw lap eg es cs d1c fa ka ro)");
    if (std::find(names.begin(), names.end(), word) != names.end())
      throw std::invalid_argument("--vary names " + word + " twice");
    names.push_back(word);
  }
  return names;
}

void add_range(std::map<std::string, Bounds>& ranges, const std::string& text) {
  auto [name, span] = assignment(text, "--range");
  if (!data::length_field_named(name))
    throw std::invalid_argument("--range: \"" + name + "\" is not one of the nineteen dimensions");
  // Exactly one colon may stand in the span: ao=10:12 passes, ao=10 and ao=10:11:12 do not.
  std::size_t colon = span.find(':');
  if (colon == std::string::npos || span.find(':', colon + 1) != std::string::npos)
    throw std::invalid_argument("--range takes NAME=LO:HI, not \"" + text + "\"");
  Bounds bounds{cli::length_value(span.substr(0, colon), "--range low end"),
                cli::length_value(span.substr(colon + 1), "--range high end")};
  if (bounds.low > bounds.high)
    throw std::invalid_argument("--range " + text + ": the low end is above the high end");
  // Asked before the assignment below, since operator[] would silently replace the earlier bounds.
  // Whether the dimension is varied at all is checked later, in parse_tune_command_line, once the
  // final list is known.
  if (ranges.count(name)) throw std::invalid_argument("--range gives " + name + " twice");
  ranges[name] = bounds;
}

// Adds a target for a notch named by its angle. It looks the notch up in the options, so
// read_notches has to run first; otherwise the text would be matched against the default notches.
void add_cutoff(TuneOptions& options, const std::string& text) {
  auto [angle_text, percent_text] = assignment(text, "--cutoff");
  if (angle_text.back() == '%')
    throw std::invalid_argument("--cutoff " + text + ": the notch " + angle_text +
                                " is found for its cut-off, which it has already");
  double angle = cli::lift_arm_angle_value(angle_text, "--cutoff notch");
  bool listed = false;
  for (std::size_t i = 0; i < options.angles.size(); ++i)
    listed |= is_angle_notch(options, i, angle);
  if (!listed)
    throw std::invalid_argument("--cutoff " + text + ": " + angle_text +
                                " is not one of the notches of --angles");
  // The key is the parsed number rather than the text, so 25 and 25.0 count as the same notch.
  if (options.cutoff_targets.count(angle))
    throw std::invalid_argument("--cutoff gives the notch " + angle_text + " twice");
  options.cutoff_targets[angle] = cli::number_value(percent_text, "--cutoff target");
}

// The weights named; those not named keep their defaults.
Weights weight_list(const std::vector<std::string>& values) {
  Weights weights;
  for (const std::string& word : cli::list_items(values, "--weights")) {
    auto [name, value_text] = assignment(word, "--weights");
    double value = cli::number_value(value_text, "--weights " + name);
    if (value < 0) throw std::invalid_argument("--weights: a weight cannot be negative");
    if (name == "cut")
      weights.cut = value;
    else if (name == "lead")
      weights.lead = value;
    else if (name == "die")
      weights.die = value;
    else if (name == "fwd")
      weights.forward = value;
    else if (name == "back")
      weights.backward = value;
    else if (name == "near")
      weights.near = value;
    else
      throw std::invalid_argument("--weights: \"" + name +
                                  "\" is not cut, lead, die, fwd, back or near");
  }
  // near does not count here: it measures the distance from the starting set, so on its own it
  // would reward changing nothing.
  if (weights.cut == 0 && weights.lead == 0 && weights.die == 0)
    throw std::invalid_argument("--weights: with every weight 0 there is nothing to improve");
  // The gear weights multiply the terms above, so with both at 0 the balance would be 0 for any
  // set.
  if (weights.forward == 0 && weights.backward == 0)
    throw std::invalid_argument(
        "--weights: with both gears' weights 0 there is nothing to improve");
  return weights;
}

// A limit's figure, or `none` to lift it; `positive`: 0 is refused too.
std::optional<double> limit_value(const std::string& text, const std::string& option, bool length,
                                  bool positive) {
  // An empty result means the limit is lifted. That differs from an option left out, for which the
  // caller does not come here and keeps the default.
  if (text == "none") return std::nullopt;
  double value = length ? cli::length_value(text, option) : cli::number_value(text, option);
  if (value < 0 || (positive && value == 0))
    throw std::invalid_argument(option + " takes " + (positive ? "a positive" : "a non-negative") +
                                " number or none, not \"" + text + "\"");
  return value;
}

// A seed names a spread of starts rather than measures anything: every one of its 64 bits
// may be set, beyond what a double holds exactly.
std::uint64_t seed_number(const std::string& text) {
  std::uint64_t seed = 0;
  // from_chars takes no leading space or sign for an unsigned number and reports 2^64 as out of
  // range. It stops without error at a character that is not a digit, so the end is compared too:
  // 12x stops at x and is refused.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("--seed takes a whole number from 0 to 2^64 - 1, not \"" + text +
                                "\"");
  return seed;
}

// A title as the data file keeps it: one word of at most 19 characters.
void check_title(const std::string& title) {
  if (title.empty() || title.size() > 19)
    throw std::invalid_argument("--save: the title must have 1 to 19 characters");
  // The characters are read as unsigned so that bytes above 127 pass; where char is signed they
  // would be negative and fall under the test for a space.
  for (unsigned char c : title)
    if (c <= ' ' || c == 127)
      throw std::invalid_argument("--save: the title must be one word of printable characters");
}

}  // namespace

ParsedTuneCommandLine parse_tune_command_line(int argc, char** argv) {
  cli::Shell shell("walschaerts-tune",
                   "Balances the valve events of a Walschaerts valve gear: varies the chosen "
                   "dimensions within their bounds to even out the two strokes at every notch.");
  CLI::App& app = shell.app();
  TuneOptions options;
  std::vector<std::string> angles, vary, ranges, cutoffs, weights;
  std::string max_swing, max_die, max_evals, seed, format = "text";
  std::string max_mid_gear, max_inclination, min_full_cutoff, min_lead, min_port, grain;
  bool progress = false, quiet = false;
  shell.add_common_options(
      options, {"the set to start from: 1-based number or title",
                "recompute ro for every variant instead of varying it: total (equal total "
                "swing) or half (equal swing at half stroke)",
                "threads (default: every core it may use)"});
  shell
      .add_repeatable("--angles", angles,
                      "the notches to balance, from -90 to 90 (default 25,15,-15,-25); 25% is "
                      "the notch of mean cut-off 25%, found again for every variant")
      ->type_name("LIST");
  shell
      .add_repeatable("--vary", vary,
                      "the dimensions it may change (default ao,ro,pr,qt,qf,fa,pk,ka)")
      ->type_name("LIST");
  shell
      .add_repeatable("--range", ranges,
                      "bounds of a dimension (default: within 10 % of its value); repeat it or "
                      "give a comma list")
      ->type_name("NAME=LO:HI");
  // Two flags rather than one, so that giving both can be refused. hold has no other effect,
  // because hold_cutoff comes from free alone.
  bool hold = false, free = false;
  app.add_flag("--hold-cutoff", hold,
               "keep each notch's mean cut-off within 0.5 points of the starting set's "
               "(the default)");
  app.add_flag("--no-hold-cutoff", free, "let the mean cut-offs go where the search takes them");
  shell
      .add_repeatable("--cutoff", cutoffs,
                      "a target mean cut-off for a notch instead, in percent; repeat it or give "
                      "a comma list")
      ->type_name("ANGLE=PCT");
  app.add_option("--max-swing", max_swing,
                 "the link may swing at most DEG either side (default 25)")
      ->type_name("DEG");
  app.add_option("--max-die", max_die, "a limit on the greatest die displacement (default none)")
      ->type_name("D");
  app.add_option("--max-mid-gear", max_mid_gear,
                 "the mid-gear lift arm stays within DEG of the start's (default 2; none)")
      ->type_name("DEG");
  app.add_option("--max-inclination", max_inclination,
                 "the inclination of the gear stays within DEG of the start's (default 1; none)")
      ->type_name("DEG");
  app.add_option("--min-full-cutoff", min_full_cutoff,
                 "each gear's mean cut-off at the start's full gear at least the start's less "
                 "PCT points (default 5; none)")
      ->type_name("PCT");
  app.add_option("--min-lead", min_lead,
                 "the lead of both strokes at every notch and at full gear at least PCT of the "
                 "lap (default: half the start's smallest there, not below 0; none)")
      ->type_name("PCT");
  app.add_option("--min-port-opening", min_port,
                 "the port opening of both strokes at full gear at least D (default none)")
      ->type_name("D");
  shell.add_repeatable("--weights", weights, "how much each term of the objective counts")
      ->type_name("cut=1,lead=1,die=0,fwd=1,back=1,near=0.0001");
  app.add_option("--grain", grain,
                 "put the tuned lengths on a grid of G (1/64, 0.1, ...) that keeps the limits")
      ->type_name("G");
  app.add_option("--save", options.save_title,
                 "append the tuned set under TITLE to DATAFILE (default: waldata here)")
      ->type_name("TITLE");
  app.add_flag("--progress", progress, "print the progress as plain lines on standard error");
  app.add_flag("--quiet", quiet, "print no progress");
  app.add_option("--format", format, "what goes to standard output")
      ->check(cli::one_of({"text", "json"}))
      ->type_name("text|json");
  app.add_option("--max-evals", max_evals, "variants in total over all starts (default 10000)")
      ->type_name("N");
  app.add_option("--seed", seed, "seed of the spread of the starts (default 1)")->type_name("N");

  return shell.parse<TuneOptions>(argc, argv, [&] {
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
    if (progress && quiet)
      throw std::invalid_argument("--progress and --quiet cannot both be given");
    options.progress = quiet ? Progress::quiet : progress ? Progress::lines : Progress::terminal;
    if (!options.save_title.empty()) check_title(options.save_title);
    if (hold && free)
      throw std::invalid_argument("--hold-cutoff and --no-hold-cutoff cannot both be given");
    options.hold_cutoff = !free;
    if (!seed.empty()) options.seed = seed_number(seed);
    if (!angles.empty()) read_notches(angles, options);
    if (!vary.empty()) {
      options.vary = vary_list(vary);
      options.vary_named = true;
    } else {
      // vary_named stays false here, which later lets ro drop out of this list without an error.
      options.vary = default_varied;
    }
    for (const std::string& range : cli::list_items(ranges, "--range"))
      add_range(options.ranges, range);
    for (const std::string& cutoff : cli::list_items(cutoffs, "--cutoff"))
      add_cutoff(options, cutoff);
    if (!weights.empty()) options.weights = weight_list(weights);
    if (!max_swing.empty()) options.max_swing = cli::number_value(max_swing, "--max-swing");
    // Checked whether or not the option was given; the default of 25 passes. This limit does not
    // go through limit_value, so the word none does not lift it.
    if (options.max_swing <= 0)
      throw std::invalid_argument("--max-swing must be a positive number of degrees");
    if (!max_die.empty()) options.max_die = limit_value(max_die, "--max-die", true, true);
    if (!max_mid_gear.empty())
      options.max_mid_gear = limit_value(max_mid_gear, "--max-mid-gear", false, true);
    if (!max_inclination.empty())
      options.max_inclination = limit_value(max_inclination, "--max-inclination", false, true);
    if (!min_full_cutoff.empty())
      options.min_full_cutoff = limit_value(min_full_cutoff, "--min-full-cutoff", false, false);
    if (!min_lead.empty()) {
      // A given --min-lead ends the default drawn from the starting set. With none the value stays
      // empty as well, which lifts the limit. A negative figure is let through, since limit_value
      // is not used here.
      options.min_lead.automatic = false;
      if (min_lead != "none") options.min_lead.value = cli::number_value(min_lead, "--min-lead");
    }
    if (!min_port.empty())
      options.min_port_opening = limit_value(min_port, "--min-port-opening", true, false);
    if (!grain.empty()) options.grain = limit_value(grain, "--grain", true, true);
    if (!grain.empty() && !options.grain)
      throw std::invalid_argument("--grain takes a positive length");
    if (!max_evals.empty())
      options.max_evals = cli::whole_value(max_evals, "--max-evals", 1, most_evals);
    // An explicit --vary naming ro contradicts --ro-criterion and is refused, while the ro of the
    // default list is just removed below. That removal has to precede the check of the ranges, so
    // that a --range for ro is refused too when ro is recomputed.
    if (options.ro_criterion && options.vary_named &&
        std::find(options.vary.begin(), options.vary.end(), "ro") != options.vary.end())
      throw std::invalid_argument(
          "ro cannot be both varied (--vary) and recomputed (--ro-criterion)");
    if (options.ro_criterion) std::erase(options.vary, std::string("ro"));
    for (const auto& [name, bounds] : options.ranges)
      if (std::find(options.vary.begin(), options.vary.end(), name) == options.vary.end())
        throw std::invalid_argument("--range " + name + ": " + name +
                                    " is not among the dimensions varied (--vary)");
    options.format = format == "json" ? TuneFormat::json : TuneFormat::text;
    return options;
  });
}

}  // namespace tune
