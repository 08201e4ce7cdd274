/*
 * Takes a starting set through to a tuned set, saved on request, and a printed outcome. The
 * options and the start first make a problem; some of its limits come from the start's own studied
 * figures, so the start is evaluated again as the problem fills in. The search's candidates are
 * then judged as they would be saved, and the first that beats the start is kept, then moved to a
 * grid when one is asked for. The save comes before the printing, because the text reports whether
 * it succeeded. The tuning relies on a start already found feasible.
 */
#include "tune/tune.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "cli/set_choice.h"
#include "data/data_file_name.h"
#include "data/datafile.h"
#include "data/fields.h"
#include "data/shortest_number.h"
#include "data/visible_text.h"
#include "study/study.h"
#include "tune/grain.h"
#include "tune/interrupt.h"
#include "tune/progress.h"
#include "tune/run_echo.h"
#include "tune/search.h"
#include "tune/tune_output.h"

namespace tune {

namespace {

constexpr double default_reach = 0.10;  // of a dimension's value either way

// The dimensions of --vary with their bounds, into the problem's varied and fixed ones.
void vary_dimensions(const TuneOptions& options, const data::locodata& start,
                     TuneProblem& problem) {
  // A dimension whose bounds have equal ends goes among the fixed ones, so a range such as 5 to 5
  // pins it at 5 instead of giving the search a dimension with no width.
  for (const std::string& name : options.vary) {
    const data::LengthField* dimension = data::length_field_named(name);
    double value = start.*dimension->field;
    Bounds bounds;
    if (auto range = options.ranges.find(name); range != options.ranges.end()) {
      bounds = range->second;
    } else if (value == 0) {
      // A tenth of 0 is 0, so no default bounds can be made here. That is a fault only when the
      // user named the dimensions.
      if (options.vary_named)
        throw TuneInputFault{name + " is 0 in the set; give it bounds with --range " + name +
                             "=LO:HI"};
      continue;  // a default dimension the set does not use
    } else {
      // To the data file's six decimals, so that the bounds echoed give this run again.
      double reach = std::fabs(value) * default_reach;
      // With the reach of 0.10, a value of 40 gets 36 to 44. The reach is taken from the absolute
      // value, so -40 gets -44 to -36 and the low bound stays below the high one.
      bounds = {as_file_decimals(value - reach), as_file_decimals(value + reach)};
    }
    (bounds.low < bounds.high ? problem.varied : problem.fixed)
        .push_back({name, dimension->field, bounds});
  }
}

// Gives one entry per angle of the options, in their order, empty where nothing is held. The
// start's notches must therefore begin with those same angles.
std::vector<std::optional<double>> cutoff_targets(const TuneOptions& options,
                                                  const study::Results& start) {
  std::vector<std::optional<double>> targets;
  for (std::size_t i = 0; i < options.angles.size(); ++i) {
    const study::AngleReport& notch = start.notches[i].events;
    if (notch.cutoff_target) {  // its cut-off is held by the search that finds it
      targets.push_back(std::nullopt);
      continue;
    }
    // A target given for this angle wins over holding the start's own mean cut-off.
    auto target = options.cutoff_targets.find(notch.angle);
    if (target != options.cutoff_targets.end())
      targets.push_back(target->second);
    else if (options.hold_cutoff)
      targets.push_back(mean_cutoff(notch));
    else
      targets.push_back(std::nullopt);
  }
  return targets;
}

// Full gear of each direction the start has, held at its angle: a notch of every variant's
// study after the balanced ones.
void hold_full_gear(const TuneOptions& options, const study::FullGears& full,
                    TuneProblem& problem) {
  for (const study::FullGear* gear : {&full.forward, &full.backward}) {
    if (!gear->found) continue;
    HeldFullGear held{gear->direction, gear->angle, std::nullopt};
    // The option is an allowed drop, not a floor: a start with a mean cut-off of 75 and an option
    // of 5 gives a minimum of 70.
    if (options.min_full_cutoff) held.min_cutoff = gear->mean_cutoff - *options.min_full_cutoff;
    // The limit and the angle are appended together, so the held gears stand in the same order as
    // the notches added after the balanced ones.
    problem.limits.full_gear.push_back(held);
    problem.definition.angles.push_back(gear->angle);
  }
}

// Half the start's smallest lead, of either stroke at any notch or held full gear, in
// percent of the lap, and never below 0.
double default_min_lead(const study::Results& start) {
  // The flag lets the first lead replace this 0; without it, leads that are all positive would
  // never change it and the result would be 0.
  double smallest = 0;
  bool first = true;
  for (const study::Notch& notch : start.notches)
    for (const study::StrokeEvents* stroke : {&notch.events.front, &notch.events.back}) {
      // Needs a lap other than 0 and a lead on both strokes. A lead of 2 on a lap of 25 is 8
      // percent, which, if the smallest, gives a limit of 4.
      double lead = *stroke->lead / start.set.lap * 100;
      if (first || lead < smallest) smallest = lead;
      first = false;
    }
  return std::max(0.0, smallest / 2);
}

// Full gear of a set as the report finds it: the set's own, not the start's held.
std::optional<study::FullGears> own_full_gear(const TuneProblem& problem,
                                              const data::locodata& set) {
  // Works on a copy, so the problem keeps its angles. Clearing them drops the start's full gear
  // angles too, leaving the study to find this set's own.
  study::Definition definition = problem.definition;
  definition.set = set;
  definition.angles.clear();
  definition.cutoff_targets.clear();
  definition.full_gear = true;
  try {
    return study::run(definition).setup.full_gear;
  } catch (const std::exception&) {
    // A study that fails only leaves the full gear out of the outcome; the tuned set stands.
    return std::nullopt;
  }
}

// The interactive program's chooser offers a file's first sets only: a set saved after them
// is kept, but not offered there.
void warn_if_not_offered(const std::string& file) {
  std::size_t sets = 0;
  data::for_each_set(data::data_file_path(file.c_str()), [&sets](const data::locodata&) {
    ++sets;
    return true;
  });
  // The tuned set was just appended, so the count is also its number in the file.
  if (sets > data::data_file_most_sets)
    std::fprintf(stderr,
                 "walschaerts-tune: the tuned set is set %zu of %s; the interactive program "
                 "offers only the first %zu\n",
                 sets, data::visible_text(file).c_str(), data::data_file_most_sets);
}

// Any acceptable set beats a start that breaks a limit, whatever their balances. Against an
// acceptable start the balance must be strictly lower, so a tie keeps the start.
bool better(const Evaluation& tuned, const Evaluation& start) {
  if (!tuned.acceptable()) return false;
  return !start.acceptable() || tuned.balance < start.balance;
}

}  // namespace

// Evaluates the start up to three times, as later limits need figures from earlier evaluations. On
// an early return the problem is only partly filled, so the caller must check that the start is
// feasible before using it.
TuneStart prepare_tuning(const TuneOptions& options, const data::locodata& start) {
  TuneStart prepared;
  TuneProblem& problem = prepared.problem;
  problem.start = start;
  vary_dimensions(options, start, problem);
  problem.definition.angles = options.angles;
  for (const std::optional<double>& target : options.notch_cutoffs)
    if (target) problem.definition.cutoff_targets = options.notch_cutoffs;
  problem.definition.ro_criterion = options.ro_criterion;
  problem.definition.jobs = 1;  // the variants themselves run side by side
  problem.weights = options.weights;
  // One empty entry per notch stands in for the first evaluation, since the real targets need its
  // report.
  problem.limits.cutoff_target.assign(options.angles.size(), std::nullopt);
  problem.limits.max_swing = options.max_swing;
  problem.limits.max_die = options.max_die;

  // The start with its full gear found, once; every variant is studied at the start's.
  problem.definition.full_gear = true;
  prepared.start = evaluate(problem, start);
  problem.definition.full_gear = false;
  if (!prepared.start.feasible) return prepared;
  const study::SetupFigures& setup = prepared.start.report.setup;
  prepared.full_gear = setup.full_gear;
  problem.limits.cutoff_target = cutoff_targets(options, prepared.start.report);
  for (std::size_t i = 0; i < options.angles.size(); ++i) {
    // The list of notch cut-offs may be shorter than the angles, so the index is checked first. A
    // notch asked for by a cut-off of 25 is labelled "25%", any other by its angle.
    bool target = i < options.notch_cutoffs.size() && options.notch_cutoffs[i];
    problem.limits.notch_labels.push_back(target ? data::shortest(*options.notch_cutoffs[i]) + "%"
                                                 : data::shortest(options.angles[i]));
  }
  if (options.max_mid_gear) problem.limits.mid_gear = Band{setup.wmid, *options.max_mid_gear};
  if (options.max_inclination)
    problem.limits.inclination = Band{setup.incl, *options.max_inclination};
  problem.limits.min_port = options.min_port_opening;
  if (setup.full_gear) hold_full_gear(options, *setup.full_gear, problem);

  // Studies the start again with the held full gear notches added, so that the default lead below
  // takes them into account.
  prepared.start = evaluate(problem, start);
  if (!prepared.start.feasible) return prepared;
  problem.limits.min_lead = options.min_lead.value;
  // The lap is the divisor of the lead percentage, so with a lap of 0 the option's own value
  // stays.
  if (options.min_lead.automatic && start.lap > 0)
    problem.limits.min_lead = default_min_lead(prepared.start.report);
  // The last evaluation judges the start by the complete limits, the same ones the variants will
  // meet.
  prepared.start = evaluate(problem, start);
  return prepared;
}

TuneOutcome tune(const TuneProblem& problem, const Evaluation& start, const TuneOptions& options,
                 const std::atomic<bool>* stop, std::function<void(const SearchWatch&)> each) {
  auto began = std::chrono::steady_clock::now();
  TuneOutcome outcome;
  outcome.problem = problem;
  outcome.start = start;
  outcome.jobs = options.jobs;

  std::vector<Candidate> candidates;
  if (problem.varied.empty()) {
    // An empty list of values still goes through the judging below, so fixed dimensions that
    // differ from the start can give a tuned set without a search.
    candidates.push_back({{}, 0, 0});  // the fixed dimensions alone
  } else {
    SearchWatch watch;
    watch.stop = stop;
    watch.each = std::move(each);
    SearchResult found;
    {
      // The inner block ends the progress line's life as soon as the search returns, while the
      // watch it reads still exists.
      ProgressLine progress(options.progress, watch);
      SearchSettings settings{options.max_evals, options.seed, options.jobs, &watch};
      if (start.acceptable()) settings.balance_below = start.balance;
      found = search(problem, settings);
    }
    outcome.stopped = watch.stop_asked();
    candidates = found.candidates;
    outcome.variants = found.variants;
  }
  // Each candidate as it will be saved and read back, the best first.
  for (const Candidate& candidate : candidates) {
    Evaluation tuned = judged_as_saved(problem, candidate.values);
    ++outcome.variants;
    // Candidates come best first, so the first to pass is taken. A later one gets its turn when
    // rounding to the saved decimals costs an earlier one its acceptance or its lead over the
    // start.
    if (better(tuned, start)) {
      outcome.tuned = tuned;
      break;
    }
  }
  if (outcome.tuned && options.grain) {
    GridOutcome grid = on_grid(problem, outcome.tuned->report.set, *options.grain, options.jobs,
                               options.max_evals, stop);
    outcome.on_grid = true;
    outcome.grain_variants = grid.variants;
    outcome.tuned = grid.evaluation;
    // A grid set that keeps the limits but no longer beats the start is dropped. One that breaks
    // limits is kept with their names, so that the outcome can show it; run_tune then does not
    // save it.
    if (grid.keeps_limits && !better(grid.evaluation, start)) outcome.tuned.reset();
    if (!grid.keeps_limits) outcome.grid_breaks = broken_limits(problem, grid.evaluation);
    if (stop && stop->load()) outcome.stopped = true;
  }
  // Comes after the grid step, so the full gear belongs to the set finally reported.
  if (outcome.tuned) outcome.tuned_full_gear = own_full_gear(problem, outcome.tuned->report.set);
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
    if (!prepared.start.acceptable())
      std::fprintf(stderr,
                   "walschaerts-tune: the starting set breaks %s; searching for a set that keeps "
                   "every limit\n",
                   list_text(broken_limits(prepared.problem, prepared.start)).c_str());
    // The tuning holds a pointer to this object's flag, so it must live until the tuning returns.
    // The optional lets it be ended right after, before the save and the output.
    std::optional<InterruptCatch> interrupt(std::in_place);
    TuneOutcome outcome = tune(prepared.problem, prepared.start, options, &interrupt->asked());
    interrupt.reset();
    outcome.start_full_gear = prepared.full_gear;
    std::string saved_why;
    bool saved = false;
    if (outcome.tuned && outcome.grid_breaks.empty() && !options.save_title.empty()) {
      data::locodata kept = outcome.tuned->report.set;
      // Clearing the whole field first leaves no tail of the start's name behind a shorter title.
      std::memset(kept.name, 0, sizeof kept.name);
      std::memcpy(kept.name, options.save_title.c_str(), options.save_title.size());
      saved = data::append(kept, save_file(options).c_str(), &saved_why);
    }
    if (saved) warn_if_not_offered(save_file(options));
    std::string text = options.format == TuneFormat::json ? tune_json(outcome, options, saved)
                                                          : tune_text(outcome, options, saved);
    errno = 0;
    std::fputs(text.c_str(), stdout);
    if (!options.save_title.empty() && outcome.tuned && !outcome.grid_breaks.empty()) {
      std::fprintf(stderr,
                   "walschaerts-tune: the tuned set was not saved: on the grid it breaks %s\n",
                   list_text(outcome.grid_breaks).c_str());
      // The tuning itself ran to its end and its result was printed, so a set left unsaved for
      // breaking limits on the grid still counts as done.
      return cli::exit_done;
    }
    if (!options.save_title.empty() && outcome.tuned && !saved) {
      std::fprintf(stderr, "walschaerts-tune: the tuned set was not saved: %s\n",
                   saved_why.c_str());
      return cli::exit_bad_input;
    }
    if (cli::standard_output_written("walschaerts-tune"))
      return outcome.stopped ? cli::exit_interrupted : cli::exit_done;
    // Reached only when writing the output failed. With nothing saved a repeat run adds no
    // duplicate, so the plain failure status will do.
    if (!saved) return cli::exit_bad_input;
    // The save stands: a script that ran this again would save the set twice.
    std::fprintf(stderr,
                 "walschaerts-tune: the tuned set was saved as \"%s\" in %s all the same; do not "
                 "save it again\n",
                 options.save_title.c_str(), data::visible_text(save_file(options)).c_str());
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
