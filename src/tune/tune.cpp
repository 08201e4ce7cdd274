#include "tune/tune.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "cli/set_choice.h"
#include "data/datafile.h"
#include "data/fields.h"
#include "data/visible_text.h"
#include "tune/search.h"
#include "tune/tune_output.h"

namespace tune {

namespace {

constexpr double default_reach = 0.10;  // of a dimension's value either way

// The dimensions of --vary with their bounds, into the problem's varied and fixed ones.
void vary_dimensions(const TuneOptions& options, const data::locodata& start,
                     TuneProblem& problem) {
  for (const std::string& name : options.vary) {
    const data::LengthField* dimension = data::length_field_named(name);
    double value = start.*dimension->field;
    Bounds bounds;
    if (auto range = options.ranges.find(name); range != options.ranges.end()) {
      bounds = range->second;
    } else if (value == 0) {
      if (options.vary_named)
        throw TuneInputFault{name + " is 0 in the set; give it bounds with --range " + name +
                             "=LO:HI"};
      continue;  // a default dimension the set does not use
    } else {
      double reach = std::fabs(value) * default_reach;
      bounds = {value - reach, value + reach};
    }
    (bounds.low < bounds.high ? problem.varied : problem.fixed)
        .push_back({name, dimension->field, bounds});
  }
}

Limits limits_of(const TuneOptions& options, const study::Results& start) {
  Limits limits;
  limits.max_swing = options.max_swing;
  limits.max_die = options.max_die;
  for (const study::Notch& solved : start.notches) {
    const study::AngleReport& notch = solved.events;
    if (notch.cutoff_target) {  // its cut-off is held by the search that finds it
      limits.cutoff_target.push_back(std::nullopt);
      continue;
    }
    auto target = options.cutoff_targets.find(notch.angle);
    if (target != options.cutoff_targets.end())
      limits.cutoff_target.push_back(target->second);
    else if (options.hold_cutoff)
      limits.cutoff_target.push_back(mean_cutoff(notch));
    else
      limits.cutoff_target.push_back(std::nullopt);
  }
  return limits;
}

// The tuned set as it will be saved and read back: a computed ro kept as found (never 0),
// every length through the file's six decimals.
data::locodata tuned_set(const TuneProblem& problem, const std::vector<double>& values) {
  data::locodata set = variant_of(problem, values);
  if (set.ro == 0) {
    Evaluation computed = evaluate(problem, set);
    if (!computed.feasible) return set;
    set.ro = computed.report.set.ro;
  }
  return as_file_keeps(set);
}

bool better(const Evaluation& tuned, const Evaluation& start) {
  if (!tuned.acceptable()) return false;
  return !start.acceptable() || tuned.objective < start.objective;
}

}  // namespace

TuneStart prepare_tuning(const TuneOptions& options, const data::locodata& start) {
  TuneStart prepared;
  TuneProblem& problem = prepared.problem;
  problem.start = start;
  vary_dimensions(options, start, problem);
  problem.definition.angles = options.angles;
  for (const std::optional<double>& target : options.notch_cutoffs)
    if (target) problem.definition.cutoff_targets = options.notch_cutoffs;
  problem.definition.full_gear = false;  // the tuner shows none; a cut-off notch finds its own
  problem.definition.ro_criterion = options.ro_criterion;
  problem.definition.jobs = 1;  // the variants themselves run side by side
  problem.weights = options.weights;
  problem.limits.cutoff_target.assign(options.angles.size(), std::nullopt);
  prepared.start = evaluate(problem, start);
  if (!prepared.start.feasible) return prepared;
  problem.limits = limits_of(options, prepared.start.report);
  prepared.start = evaluate(problem, start);
  return prepared;
}

TuneOutcome tune(const TuneProblem& problem, const Evaluation& start, const TuneOptions& options) {
  auto began = std::chrono::steady_clock::now();
  TuneOutcome outcome;
  outcome.problem = problem;
  outcome.start = start;
  outcome.jobs = options.jobs;

  std::vector<Candidate> candidates;
  if (problem.varied.empty()) {
    candidates.push_back({{}, 0, 0});  // the fixed dimensions alone
  } else {
    SearchResult found = search(problem, {options.max_evals, options.seed, options.jobs});
    candidates = found.candidates;
    outcome.variants = found.variants;
  }
  for (const Candidate& candidate : candidates) {
    data::locodata set = tuned_set(problem, candidate.values);
    Evaluation tuned = evaluate(problem, set);
    ++outcome.variants;
    if (better(tuned, start)) {
      outcome.tuned = tuned;
      break;
    }
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return outcome;
}

int run_tune(const TuneOptions& options) {
  try {
    data::locodata start = cli::set_to_run(options);
    TuneStart prepared = prepare_tuning(options, start);
    if (!prepared.start.feasible) {
      std::fprintf(stderr, "walschaerts-tune: the starting set \"%s\" cannot be tuned: %s\n",
                   data::visible_text(start.name).c_str(), prepared.start.fault.c_str());
      return prepared.start.target_refused ? cli::exit_bad_input : cli::exit_gear_fails;
    }
    TuneOutcome outcome = tune(prepared.problem, prepared.start, options);
    std::string saved_why;
    bool saved = false;
    if (outcome.tuned && !options.save_title.empty()) {
      data::locodata kept = outcome.tuned->report.set;
      std::memset(kept.name, 0, sizeof kept.name);
      std::memcpy(kept.name, options.save_title.c_str(), options.save_title.size());
      saved = append(kept, options.datafile.c_str(), &saved_why);
    }
    std::string text = options.format == TuneFormat::json ? tune_json(outcome, options, saved)
                                                          : tune_text(outcome, options, saved);
    errno = 0;
    std::fputs(text.c_str(), stdout);
    if (!options.save_title.empty() && outcome.tuned && !saved) {
      std::fprintf(stderr, "walschaerts-tune: the tuned set was not saved: %s\n",
                   saved_why.c_str());
      return cli::exit_bad_input;
    }
    if (cli::standard_output_written("walschaerts-tune")) return cli::exit_done;
    if (!saved) return cli::exit_bad_input;
    // The save stands: a script that ran this again would save the set twice.
    std::fprintf(stderr,
                 "walschaerts-tune: the tuned set was saved as \"%s\" in %s all the same; do not "
                 "save it again\n",
                 options.save_title.c_str(), data::visible_text(options.datafile).c_str());
    return cli::exit_saved_output_failed;
  } catch (const TuneInputFault& fault) {
    std::fprintf(stderr, "walschaerts-tune: %s\n", fault.what());
    return cli::exit_bad_input;
  } catch (const cli::SetChoiceFault& fault) {
    std::fprintf(stderr, "walschaerts-tune: %s\n", fault.what());
    return cli::exit_bad_input;
  }
}

}  // namespace tune
