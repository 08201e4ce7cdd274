/*
 * Puts a run into words: the options that repeat it, the command that saves it, the limits it
 * breaks or barely keeps, and the dimensions that ended on an edge of their range. dimension_ends
 * finds those edges and widened_range turns one into a new range. Options are gathered as separate
 * raw words, and quoting is left to shell_words, so a word must not be quoted before it gets
 * there.
 */
#include "tune/run_echo.h"

#include <cmath>

#include "data/shortest_number.h"

namespace tune {

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

// An absent figure becomes the word none, so its option is still written with a value.
std::string optional_figure(const std::optional<double>& value) {
  return value ? data::shortest(*value) : "none";
}

// A notch asked for by cut-off is echoed as that cut-off, such as 25%, and any other as its angle.
std::string notch_word(const TuneOptions& options, std::size_t i) {
  if (i < options.notch_cutoffs.size() && options.notch_cutoffs[i])
    return data::shortest(*options.notch_cutoffs[i]) + "%";
  return data::shortest(options.angles[i]);
}

// An empty word is not plain: unquoted it would vanish from the command, so shell_words writes it
// as a pair of quotes.
bool plain_word(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) ||
          std::string("-_=.,:/%+").find(c) != std::string::npos))
      return false;
  return true;
}

}  // namespace

// Scales by a million, rounds and scales back: 2.71828183 becomes 2.718282.
double as_file_decimals(double length) { return std::round(length * 1e6) / 1e6; }

std::vector<DimensionEnd> dimension_ends(const TuneProblem& problem, const data::locodata& tuned) {
  std::vector<DimensionEnd> ends;
  for (const VariedDimension& d : problem.varied) {
    // The end points into problem.varied, so the problem must outlive the list and its varied
    // dimensions must not be moved.
    DimensionEnd end{&d, problem.start.*d.field, tuned.*d.field, Pinned::no};
    // For a range of 2 to 3 this is 0.001, so 2.9995 is pinned to the upper edge and 2.99 is not.
    double near = (d.bounds.high - d.bounds.low) * pinned_share;
    if (end.tuned >= d.bounds.high - near)
      end.pinned = Pinned::upper;
    else if (end.tuned <= d.bounds.low + near)
      end.pinned = Pinned::lower;
    ends.push_back(end);
  }
  return ends;
}

std::string widened_range(const DimensionEnd& end) {
  Bounds bounds = end.dimension->bounds;
  // Taken before either bound moves. A range of 1 to 2 pinned at its lower edge becomes 0.5 to 2;
  // one that is not pinned keeps its width.
  double half = (bounds.high - bounds.low) / 2;
  if (end.pinned == Pinned::upper) bounds.high += half;
  if (end.pinned == Pinned::lower) bounds.low -= half;
  return end.dimension->name + "=" + data::shortest(as_file_decimals(bounds.low)) + ":" +
         data::shortest(as_file_decimals(bounds.high));
}

std::vector<std::string> resolved_options(const TuneOutcome& outcome, const TuneOptions& options) {
  const TuneProblem& problem = outcome.problem;
  const Limits& limits = problem.limits;
  std::vector<std::string> words;
  // An empty value adds the option alone, with no word after it.
  auto add = [&words](const std::string& option, const std::string& value) {
    words.push_back(option);
    if (!value.empty()) words.push_back(value);
  };
  if (!options.datafile.empty()) words.push_back(options.datafile);
  if (!options.set.empty()) add("--set", options.set);
  if (options.unit != data::Unit::none) add("--unit", data::unit_symbol(options.unit));
  if (options.ro_criterion)
    add("--ro-criterion", *options.ro_criterion == gear::RoCriterion::total ? "total" : "half");
  std::vector<std::string> notches, varied, ranges, targets;
  for (std::size_t i = 0; i < options.angles.size(); ++i) notches.push_back(notch_word(options, i));
  add("--angles", joined(notches));
  for (const std::string& name : options.vary) varied.push_back(name);
  add("--vary", joined(varied));
  for (const std::vector<VariedDimension>* group : {&problem.varied, &problem.fixed})
    for (const VariedDimension& d : *group)
      ranges.push_back(d.name + "=" + data::shortest(d.bounds.low) + ":" +
                       data::shortest(d.bounds.high));
  if (!ranges.empty()) add("--range", joined(ranges));
  // Written in either state, so the echoed command does not lean on a default.
  words.push_back(options.hold_cutoff ? "--hold-cutoff" : "--no-hold-cutoff");
  for (const auto& [angle, target] : options.cutoff_targets)
    targets.push_back(data::shortest(angle) + "=" + data::shortest(target));
  if (!targets.empty()) add("--cutoff", joined(targets));
  add("--max-swing", data::shortest(limits.max_swing));
  add("--max-die", optional_figure(limits.max_die));
  // The limits hold bands and a minimum per gear for these three, so the figures come from the
  // options instead.
  add("--max-mid-gear", optional_figure(options.max_mid_gear));
  add("--max-inclination", optional_figure(options.max_inclination));
  add("--min-full-cutoff", optional_figure(options.min_full_cutoff));
  add("--min-lead", optional_figure(limits.min_lead));
  add("--min-port-opening", optional_figure(limits.min_port));
  const Weights& w = options.weights;
  add("--weights", "cut=" + data::shortest(w.cut) + ",lead=" + data::shortest(w.lead) +
                       ",die=" + data::shortest(w.die) + ",fwd=" + data::shortest(w.forward) +
                       ",back=" + data::shortest(w.backward) + ",near=" + data::shortest(w.near));
  if (options.grain) add("--grain", data::shortest(*options.grain));
  add("--max-evals", std::to_string(options.max_evals));
  add("--seed", std::to_string(options.seed));
  return words;
}

std::string shell_words(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    if (plain_word(word)) {
      text += word;
      continue;
    }
    text += '\'';
    // A single quote cannot be escaped inside single quotes, so each one closes them, adds an
    // escaped quote and opens them again: it's becomes 'it'\''s'.
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    text += '\'';
  }
  return text;
}

std::string save_command(const TuneOptions& options) {
  std::vector<std::string> words{"walschaerts-tune"};
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  // A seed not found among the given words is appended, so that the saving run draws the same
  // starts as this one.
  bool seeded = false;
  for (const std::string& word : options.arguments) seeded |= word == "--seed";
  if (!seeded) words.insert(words.end(), {"--seed", std::to_string(options.seed)});
  words.insert(words.end(), {"--save", "TITLE"});
  return shell_words(words);
}

std::vector<std::string> broken_limits(const TuneProblem& problem, const Evaluation& evaluation) {
  std::vector<std::string> names = limit_names(problem.limits, problem.definition.angles);
  std::vector<std::string> broken;
  // Names and figures are paired by position, up to the end of the shorter list. The negated test
  // counts a NaN as broken, as within does.
  for (std::size_t i = 0; i < names.size() && i < evaluation.excess.size(); ++i)
    if (!(evaluation.excess[i] <= 0)) broken.push_back(names[i]);
  return broken;
}

std::string list_text(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text.empty() ? "none" : text;
}

std::vector<std::string> binding_limits(const TuneProblem& problem, const Evaluation& evaluation) {
  std::vector<std::string> names = limit_names(problem.limits, problem.definition.angles);
  std::vector<std::string> binding;
  // An excess of -0.01 lies less than 0.02 inside its edge and is listed, while -0.05 has room to
  // spare and is not.
  for (std::size_t i = 0; i < names.size() && i < evaluation.excess.size(); ++i)
    if (evaluation.excess[i] > -binding_margin) binding.push_back(names[i]);
  return binding;
}

}  // namespace tune
