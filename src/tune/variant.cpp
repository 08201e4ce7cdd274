/*
 * Turns a point of the search into a judged set of dimensions. variant_of lays the search's values
 * over the starting set; evaluate runs the study on a set, looks for a fault first in the assembly
 * and then in the figures, and goes on to the terms, the nearness and the excess over the limits
 * when there is none. A set that fails comes back with a reason in `fault` and the same large
 * excess for every limit, so the search can compare it like any other. as_file_keeps gives the set
 * as it would read after a save.
 */
#include "tune/variant.h"

#include <cmath>

#include "data/set_reader.h"
#include "export/formats.h"
#include "gear/gear_fault.h"
#include "study/study.h"

namespace tune {

namespace {

// The figure of an event, or the name of the one missing.
bool complete(const study::StrokeEvents& stroke, const char* end, std::string* missing) {
  // Asked before the events, so that a port that stays shut is named as the cause and not
  // whichever of its figures is absent.
  if (!stroke.port_opens) {
    *missing = std::string("the valve never opens the ") + end + " port";
    return false;
  }
  struct Named {
    const char* name;
    // A reference into `stroke`, so the table is good only during this call.
    const std::optional<double>& value;
  } events[] = {{"lead", stroke.lead}, {"port opening", stroke.port}, {"cut-off", stroke.cutoff}};
  for (const Named& event : events)
    if (!event.value || !std::isfinite(*event.value)) {
      *missing = std::string("no ") + end + " " + event.name;
      return false;
    }
  return true;
}

std::string figures_fault(const study::Results& report) {
  if (!std::isfinite(report.setup.swing_front) || !std::isfinite(report.setup.swing_back))
    return "the link's swing cannot be measured";
  for (const study::Notch& solved : report.notches) {
    const study::AngleReport& notch = solved.events;
    std::string missing;
    // The comma expression sets the text and yields true. Short-circuiting means it runs only when
    // both ends are complete and maxdie is not finite; otherwise complete() has already filled
    // `missing`.
    if (!complete(notch.front, "front", &missing) || !complete(notch.back, "back", &missing) ||
        (!std::isfinite(notch.maxdie) && (missing = "no die displacement", true)))
      return missing + " at lift-arm angle " + data::shortest(notch.angle);
  }
  return "";
}

// The first joint of the setup or of a notch that missed its place, as the study found it
// in its own pass: a circle intersection hands back a point even when its circles do not
// meet, so figures that came out finite prove nothing by themselves.
std::string assembly_fault(const study::Results& report) {
  std::string fault = report.setup.fault ? gear::fault_text(*report.setup.fault) : "";
  // The empty() test in the condition ends the loop at the first fault, and skips it altogether
  // when the setup already has one.
  for (std::size_t i = 0; i < report.notches.size() && fault.empty(); ++i)
    if (const std::optional<gear::GearFault>& missed = report.notches[i].fault)
      fault = "at lift-arm angle " + data::shortest(report.notches[i].events.angle) + " " +
              gear::fault_text(*missed);
  // Line breaks inside the fault text become blanks, which keeps the message on one line.
  for (char& c : fault)
    if (c == '\n') c = ' ';
  return fault.empty() ? "" : "the gear cannot be assembled: " + fault;
}

}  // namespace

data::locodata variant_of(const TuneProblem& problem, const std::vector<double>& values) {
  data::locodata set = problem.start;
  for (const VariedDimension& d : problem.fixed) set.*d.field = d.bounds.low;
  // `values` needs an entry for every varied dimension, in the same order; the index is not
  // checked.
  for (std::size_t i = 0; i < problem.varied.size(); ++i) set.*problem.varied[i].field = values[i];
  // Comes after both loops, so the criterion wins even if ro is itself among the fixed or varied
  // dimensions.
  if (problem.definition.ro_criterion) set.ro = 0;
  return set;
}

data::locodata as_file_keeps(const data::locodata& set) {
  // Written as text and read back, so the rounding is that of the file's own writer and reader. If
  // nothing can be read, the set is returned as it came.
  std::vector<data::locodata> read = data::read_sets(data::format_set(set), 1).sets;
  if (read.empty()) return set;
  data::locodata kept = read.front();
  // The name and the piston flag are taken from the original, whatever the round trip made of
  // them.
  std::copy(std::begin(set.name), std::end(set.name), std::begin(kept.name));
  kept.piston = set.piston;
  return kept;
}

double squared_changes(const TuneProblem& problem, const data::locodata& set) {
  double sum = 0;
  for (const VariedDimension& d : problem.varied) {
    double from = problem.start.*d.field;
    // A start of 10 moved to 10.5 is 5 percent and adds 25. A start of 0 with bounds -0.5 to 0.5
    // moved to 0.1 is 10 percent of the width and adds 100. The width is above zero because
    // `varied` holds no dimension with equal bounds.
    double scale = from != 0 ? std::fabs(from) : d.bounds.high - d.bounds.low;
    double percent = (set.*d.field - from) / scale * 100;
    sum += percent * percent;
  }
  return sum;
}

Evaluation evaluate(const TuneProblem& problem, const data::locodata& set) {
  Evaluation evaluation;
  // The two study exceptions become faults; any other exception passes on to the caller.
  try {
    study::Definition definition = problem.definition;
    definition.set = set;
    evaluation.report = study::run(definition);
  } catch (const study::TargetRefused& refused) {
    evaluation.fault = refused.what();
    evaluation.target_refused = true;
  } catch (const study::GearFailure& failure) {
    evaluation.fault = "the gear cannot be assembled " + failure.where + ": " + failure.message;
    while (!evaluation.fault.empty() && evaluation.fault.back() == '\n')
      evaluation.fault.pop_back();
  }
  // A gear that cannot be put together can still give figures, even a valve that never
  // opens: the assembly is the first fault to name.
  if (evaluation.fault.empty()) evaluation.fault = assembly_fault(evaluation.report);
  if (evaluation.fault.empty()) evaluation.fault = figures_fault(evaluation.report);
  // Counted from the limits' names and not from the report, since a refused study leaves no report
  // to count from.
  std::size_t limits = limit_names(problem.limits, problem.definition.angles).size();
  if (!evaluation.fault.empty()) {
    evaluation.excess.assign(limits, infeasible_excess);
    return evaluation;
  }
  evaluation.terms = objective_terms(evaluation.report, problem.limits.balanced(), problem.weights);
  double balance = weighted(problem.weights, evaluation.terms);
  double nearness = problem.weights.near * squared_changes(problem, set);
  double objective = balance + nearness;
  evaluation.excess = limit_excess(problem.limits, evaluation.report);
  // Finite figures can still combine into an infinite or undefined sum, so the results are tested
  // again here.
  bool finite = std::isfinite(objective);
  for (double& excess : evaluation.excess)
    if (!std::isfinite(excess)) finite = false;
  if (!finite) {
    evaluation.fault = "a figure of the objective or the limits is not finite";
    evaluation.excess.assign(limits, infeasible_excess);
    return evaluation;
  }
  // Set after the last check: an earlier return leaves feasible false and the objective at its
  // large default.
  evaluation.feasible = true;
  evaluation.balance = balance;
  evaluation.nearness = nearness;
  evaluation.objective = objective;
  return evaluation;
}

}  // namespace tune
