#include "tune/tune_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "cli/command_line_parsing.h"
#include "platform/usable_cores.h"
#include "tune/dimensions.h"

namespace tune {

namespace {

using cli::number_argument;
using cli::one_of;

std::vector<std::string> words_of(const std::string& text, char separator) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string word; std::getline(in, word, separator);) words.push_back(word);
  if (!text.empty() && text.back() == separator) words.push_back("");
  return words;
}

// "NAME=VALUE" split at the first '='.
std::pair<std::string, std::string> assignment(const std::string& text, const std::string& option) {
  std::size_t at = text.find('=');
  if (at == std::string::npos || at == 0 || at + 1 == text.size())
    throw std::invalid_argument(option + " takes NAME=VALUE, not \"" + text + "\"");
  return {text.substr(0, at), text.substr(at + 1)};
}

std::vector<double> angle_list(const std::string& text) {
  std::vector<double> angles;
  for (const std::string& word : words_of(text, ',')) {
    double angle = cli::number_argument(word, "notch");
    if (std::find(angles.begin(), angles.end(), angle) != angles.end())
      throw std::invalid_argument("--angles names the notch " + word + " twice");
    angles.push_back(angle);
  }
  if (angles.empty()) throw std::invalid_argument("--angles needs at least one notch");
  return angles;
}

std::vector<std::string> vary_list(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& word : words_of(text, ',')) {
    if (!dimension_named(word))
      throw std::invalid_argument("--vary: \"" + word +
                                  "\" is not one of the nineteen dimensions (yg pk eh qf qt ab "
                                  "db dd1 pr ao pw lap eg es cs d1c fa ka ro)");
    if (std::find(names.begin(), names.end(), word) != names.end())
      throw std::invalid_argument("--vary names " + word + " twice");
    names.push_back(word);
  }
  if (names.empty()) throw std::invalid_argument("--vary needs at least one dimension");
  return names;
}

void add_range(std::map<std::string, Bounds>& ranges, const std::string& text) {
  auto [name, span] = assignment(text, "--range");
  if (!dimension_named(name))
    throw std::invalid_argument("--range: \"" + name + "\" is not one of the nineteen dimensions");
  std::vector<std::string> ends = words_of(span, ':');
  if (ends.size() != 2)
    throw std::invalid_argument("--range takes NAME=LO:HI, not \"" + text + "\"");
  Bounds bounds{cli::number_argument(ends[0], "--range low end"),
                cli::number_argument(ends[1], "--range high end")};
  if (bounds.low > bounds.high)
    throw std::invalid_argument("--range " + text + ": the low end is above the high end");
  if (ranges.count(name)) throw std::invalid_argument("--range gives " + name + " twice");
  ranges[name] = bounds;
}

// The weights named; those not named keep their defaults.
Weights weight_list(const std::string& text) {
  Weights weights;
  for (const std::string& word : words_of(text, ',')) {
    auto [name, value_text] = assignment(word, "--weights");
    double value = cli::number_argument(value_text, "weight");
    if (value < 0) throw std::invalid_argument("--weights: a weight cannot be negative");
    if (name == "cut")
      weights.cut = value;
    else if (name == "lead")
      weights.lead = value;
    else if (name == "die")
      weights.die = value;
    else
      throw std::invalid_argument("--weights: \"" + name + "\" is not cut, lead or die");
  }
  if (weights.cut == 0 && weights.lead == 0 && weights.die == 0)
    throw std::invalid_argument("--weights: with every weight 0 there is nothing to improve");
  return weights;
}

std::uint64_t seed_number(const std::string& text) {
  std::uint64_t seed = 0;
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
  for (unsigned char c : title)
    if (c <= ' ' || c == 127)
      throw std::invalid_argument("--save: the title must be one word of printable characters");
}

}  // namespace

ParsedTuneCommandLine parse_tune_command_line(int argc, char** argv) {
  CLI::App app{
      "Balances the valve events of a Walschaerts valve gear: varies the chosen "
      "dimensions within their bounds to even out the two strokes at every notch.",
      "walschaerts-tune"};
  app.set_version_flag("--version", std::string("walschaerts-tune ") + WALSCHAERTS_VERSION);
  TuneOptions options;
  options.jobs = platform::usable_cores();
  std::string angles, vary, weights, criterion, seed, format = "text";
  std::vector<std::string> ranges, cutoffs;
  app.add_option("DATAFILE", options.datafile,
                 "data file of gear sets (default: the built-in default set)");
  app.add_option("--set", options.set, "the set to start from: 1-based number or title")
      ->type_name("N|TITLE");
  app.add_option("--angles", angles, "the notches to balance (default 25,15,-15,-25)")
      ->type_name("LIST");
  app.add_option("--vary", vary, "the dimensions it may change (default ao,ro,pr,qt,qf,fa,pk,ka)")
      ->type_name("LIST");
  app.add_option("--range", ranges,
                 "bounds of one dimension (default: within 10 % of its value); repeatable")
      ->type_name("NAME=LO:HI");
  bool hold = false, free = false;
  app.add_flag("--hold-cutoff", hold,
               "keep each notch's mean cut-off within 0.5 points of the starting set's "
               "(the default)");
  app.add_flag("--no-hold-cutoff", free, "let the mean cut-offs go where the search takes them");
  app.add_option("--cutoff", cutoffs,
                 "a target mean cut-off for a notch instead, in percent; repeatable")
      ->type_name("ANGLE=PCT");
  app.add_option("--max-swing", options.max_swing,
                 "the link may swing at most DEG either side (default 25)")
      ->type_name("DEG");
  app.add_option("--max-die", options.max_die,
                 "a limit on the greatest die displacement (default: none)")
      ->type_name("D");
  app.add_option("--weights", weights, "how much each term of the objective counts")
      ->type_name("cut=1,lead=1,die=0");
  app.add_option("--ro-criterion", criterion,
                 "recompute ro for every variant instead of varying it: total (equal total "
                 "swing) or half (equal swing at half stroke)")
      ->check(cli::one_of({"total", "half"}))
      ->type_name("total|half");
  app.add_option("--save", options.save_title, "append the tuned set to DATAFILE under TITLE")
      ->type_name("TITLE");
  app.add_option("--format", format, "what goes to standard output")
      ->check(cli::one_of({"text", "json"}))
      ->type_name("text|json");
  app.add_option("--jobs", options.jobs, "threads (default: every core it may use)")
      ->type_name("N");
  app.add_option("--max-evals", options.max_evals,
                 "variants in total over all starts (default 2000)")
      ->type_name("N");
  app.add_option("--seed", seed, "seed of the spread of the starts (default 1)")->type_name("N");

  return cli::parse_with<TuneOptions>(app, argc, argv, [&] {
    if (!options.set.empty() && options.datafile.empty())
      throw std::invalid_argument("--set chooses a set of a DATAFILE, and none was given");
    if (!options.save_title.empty() && options.datafile.empty())
      throw std::invalid_argument("--save appends to a DATAFILE, and none was given");
    if (!options.save_title.empty()) check_title(options.save_title);
    if (hold && free)
      throw std::invalid_argument("--hold-cutoff and --no-hold-cutoff cannot both be given");
    options.hold_cutoff = !free;
    if (!seed.empty()) options.seed = seed_number(seed);
    if (!angles.empty()) options.angles = angle_list(angles);
    if (!vary.empty()) {
      options.vary = vary_list(vary);
      options.vary_named = true;
    } else {
      options.vary = default_varied;
    }
    for (const std::string& range : ranges) add_range(options.ranges, range);
    for (const std::string& text : cutoffs) {
      auto [angle_text, percent_text] = assignment(text, "--cutoff");
      double angle = cli::number_argument(angle_text, "--cutoff notch");
      if (std::find(options.angles.begin(), options.angles.end(), angle) == options.angles.end())
        throw std::invalid_argument("--cutoff " + text + ": " + angle_text +
                                    " is not one of the notches of --angles");
      if (options.cutoff_targets.count(angle))
        throw std::invalid_argument("--cutoff gives the notch " + angle_text + " twice");
      options.cutoff_targets[angle] = cli::number_argument(percent_text, "--cutoff target");
    }
    if (!weights.empty()) options.weights = weight_list(weights);
    if (!std::isfinite(options.max_swing) || options.max_swing <= 0)
      throw std::invalid_argument("--max-swing must be a positive number of degrees");
    if (options.max_die && (!std::isfinite(*options.max_die) || *options.max_die <= 0))
      throw std::invalid_argument("--max-die must be a positive length");
    if (options.jobs < 1) throw std::invalid_argument("--jobs must be at least 1");
    if (options.max_evals < 1) throw std::invalid_argument("--max-evals must be at least 1");
    if (!criterion.empty())
      options.ro_criterion =
          criterion == "total" ? gear::RoCriterion::total : gear::RoCriterion::half;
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
