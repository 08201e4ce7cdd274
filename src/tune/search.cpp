#include "tune/search.h"

#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace tune {

namespace {

// The search runs in rounds over the budget. The first gives a short descent to each of many
// starts spread over the bounds, to find the valleys; each later one carries on the better
// half of the descents still running, each with twice the variants of the round before, so
// that a start is only dropped after it has had as much as those it is compared with; the
// last descent left is polished with whatever the budget has left.
constexpr int first_round_per_dimension = 10;  // variants of a first descent, per dimension and one
constexpr double first_step = 0.1;             // of each bound's width
constexpr double settled_step = 1e-7;          // of each bound's width

// SplitMix64: a small generator whose sequence is the same on every platform.
struct SplitMix {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
};

double distance(const std::vector<double>& a, const double* b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

// One start's descent, over one or more runs of COBYLA: every point NLopt asks about is
// evaluated once (the objective and the constraints come at the same point), and the best
// acceptable one is kept here, so whatever NLopt returns or however it stops, nothing found
// is lost.
struct Descent {
  const TuneProblem* problem = nullptr;
  std::size_t limits = 0;
  std::vector<double> point;  // last point evaluated, in the unit cube
  Evaluation last;
  long evaluations = 0;
  bool found = false;
  Candidate best;
  std::vector<double> best_point;  // best's values in the unit cube
  SearchWatch* watch = nullptr;
  nlopt::opt* running = nullptr;

  // Until an acceptable variant is found, the gear that came nearest to the limits (the sum
  // of its breaches), to carry the descent on from.
  double least_breach = INFINITY;
  std::vector<double> least_breach_point;

  // What a gear that cannot be had shows NLopt: the worst objective of a gear seen so far,
  // and every limit broken by an amount that grows with the distance from the last gear
  // that could be had, so that the linear models COBYLA fits lead back towards it instead
  // of being flattened by a huge value.
  std::vector<double> assembled_point;
  double worst_assembled = 0;
  bool assembled_seen = false;

  std::vector<double> values(const double* u) const {
    std::vector<double> values(problem->varied.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      Bounds b = problem->varied[i].bounds;
      double clamped = std::clamp(u[i], 0.0, 1.0);
      values[i] = b.low + clamped * (b.high - b.low);
    }
    return values;
  }

  const Evaluation& at(unsigned n, const double* u) {
    if (evaluations > 0 && std::equal(point.begin(), point.end(), u, u + n)) return last;
    point.assign(u, u + n);
    std::vector<double> dimension_values = values(u);
    try {
      last = evaluate(*problem, variant_of(*problem, dimension_values));
    } catch (const std::exception& error) {
      last = Evaluation{};
      last.fault = error.what();
      last.excess.assign(limits, infeasible_excess);
    }
    ++evaluations;
    if (watch) {
      watch->seen(last.acceptable(), last.objective);
      if (watch->stop_asked() && running) running->force_stop();
    }
    if (last.feasible) {
      assembled_point = point;
      worst_assembled = assembled_seen ? std::max(worst_assembled, last.objective) : last.objective;
      assembled_seen = true;
    }
    if (last.feasible && !found) {
      double breach = 0;
      for (double excess : last.excess) breach += std::max(0.0, excess + limit_margin);
      if (breach < least_breach) {
        least_breach = breach;
        least_breach_point = point;
      }
    }
    if (kept_inside(last) && (!found || last.objective < best.objective)) {
      found = true;
      best.values = dimension_values;
      best.objective = last.objective;
      best_point = point;
    }
    return last;
  }

  bool stop_asked() const { return watch && watch->stop_asked(); }

  static bool kept_inside(const Evaluation& evaluation) {
    if (!evaluation.feasible) return false;
    for (double excess : evaluation.excess)
      if (!(excess + limit_margin <= 0)) return false;
    return true;
  }

  double penalty_objective() const { return assembled_seen ? worst_assembled : 0; }
  double penalty_excess(const double* u) const {
    return 1 + (assembled_point.empty() ? 0 : 10 * distance(assembled_point, u));
  }
};

double objective_of(unsigned n, const double* u, double* gradient, void* data) noexcept {
  (void)gradient;  // COBYLA asks for none
  try {
    Descent& descent = *static_cast<Descent*>(data);
    const Evaluation& evaluation = descent.at(n, u);
    if (!evaluation.feasible || !std::isfinite(evaluation.objective))
      return descent.penalty_objective();
    return evaluation.objective;
  } catch (...) {
    return 0;
  }
}

void limits_of(unsigned m, double* result, unsigned n, const double* u, double* gradient,
               void* data) noexcept {
  (void)gradient;
  try {
    Descent& descent = *static_cast<Descent*>(data);
    const Evaluation& evaluation = descent.at(n, u);
    for (unsigned i = 0; i < m; ++i) {
      double value = i < evaluation.excess.size() ? evaluation.excess[i] : NAN;
      result[i] = evaluation.feasible && std::isfinite(value) ? value + limit_margin
                                                              : descent.penalty_excess(u);
    }
  } catch (...) {
    for (unsigned i = 0; i < m; ++i) result[i] = infeasible_excess;
  }
}

// One run of COBYLA from `start` with at most `budget` variants and a first step of `step`
// (of each bound's width). Returns whether it settled before the budget ran out.
void run_cobyla(Descent& descent, std::vector<double> start, long budget, double step) {
  if (budget <= 0 || descent.stop_asked()) return;
  unsigned n = static_cast<unsigned>(start.size());
  nlopt::opt cobyla(nlopt::LN_COBYLA, n);
  cobyla.set_lower_bounds(std::vector<double>(n, 0.0));
  cobyla.set_upper_bounds(std::vector<double>(n, 1.0));
  cobyla.set_min_objective(objective_of, &descent);
  if (descent.limits > 0)
    cobyla.add_inequality_mconstraint(limits_of, &descent,
                                      std::vector<double>(descent.limits, 0.0));
  cobyla.set_maxeval(static_cast<int>(std::min<long>(budget, 1 << 30)));
  cobyla.set_initial_step(step);
  cobyla.set_xtol_abs(settled_step);
  descent.running = &cobyla;
  double value = 0;
  try {
    cobyla.optimize(start, value);
  } catch (const std::exception&) {
    // A stop NLopt reports as an error (round-off, a forced stop) still leaves every point
    // it tried judged in the descent.
  }
  descent.running = nullptr;
}

// Carries a descent on for `budget` more variants: COBYLA restarted from the best so far
// with a fresh simplex, its first step shrinking whenever a run settles without gain, since
// a run's own steps only ever shrink and it can stall on a ridge a fresh simplex crosses.
void carry_on(Descent& descent, const std::vector<double>& fallback, long budget, double step) {
  long end = descent.evaluations + budget;
  while (descent.evaluations < end && step >= 1e-5 && !descent.stop_asked()) {
    double before = descent.found ? descent.best.objective : INFINITY;
    std::vector<double> from = descent.found                         ? descent.best_point
                               : !descent.least_breach_point.empty() ? descent.least_breach_point
                                                                     : fallback;
    long used = descent.evaluations;
    run_cobyla(descent, from, end - descent.evaluations, step);
    double after = descent.found ? descent.best.objective : INFINITY;
    if (descent.evaluations == used) break;
    if (!(after < before - 1e-9 * std::fabs(before))) step /= 4;
  }
}

// Runs `work(k)` for k below `count` on up to `jobs` threads; the first failure is rethrown.
template <class Work>
void side_by_side(int count, unsigned jobs, const Work& work) {
  std::atomic<int> next{0};
  std::vector<std::exception_ptr> failures(count);
  auto worker = [&] {
    for (int k; (k = next.fetch_add(1)) < count;) {
      try {
        work(k);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  };
  unsigned threads = std::min<unsigned>(jobs, static_cast<unsigned>(count));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

long first_round_least(std::size_t dimensions) {
  return first_round_per_dimension * static_cast<long>(dimensions + 1);
}

// Rounds of a search from `count` starts: one for each halving, and the polish.
int rounds(long count) {
  int made = 1;
  for (long left = count; left > 1; left = (left + 1) / 2) ++made;
  return made;
}

// Order of the descents by what they found, best first, then those that found nothing
// acceptable by how near they came; ties keep their start's order.
std::vector<int> ranked(const std::vector<Descent>& descents, std::vector<int> order) {
  std::sort(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Descent& x = descents[a];
    const Descent& y = descents[b];
    if (x.found != y.found) return x.found;
    if (x.found) return x.best.objective < y.best.objective;
    return x.least_breach < y.least_breach;
  });
  return order;
}

std::vector<int> running_all(int count) {
  std::vector<int> all(count);
  for (int k = 0; k < count; ++k) all[k] = k;
  return all;
}

}  // namespace

int start_count(long max_evals, std::size_t dimensions) {
  long count = 1;
  while (count < (1 << 16) &&
         (count + 1) * rounds(count + 1) * first_round_least(dimensions) <= max_evals)
    ++count;
  return static_cast<int>(count);
}

std::vector<std::vector<double>> start_points(const TuneProblem& problem, int count,
                                              std::uint64_t seed) {
  std::size_t n = problem.varied.size();
  std::vector<std::vector<double>> points(count, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const VariedDimension& d = problem.varied[i];
    double given = (problem.start.*d.field - d.bounds.low) / (d.bounds.high - d.bounds.low);
    points[0][i] = std::clamp(std::isfinite(given) ? given : 0.5, 0.0, 1.0);
  }
  SplitMix streams{seed};
  for (int k = 1; k < count; ++k) {
    SplitMix random{streams.next()};
    for (std::size_t i = 0; i < n; ++i) points[k][i] = random.unit();
  }
  return points;
}

SearchResult search(const TuneProblem& problem, const SearchSettings& settings) {
  std::size_t n = problem.varied.size();
  long budget = std::max<long>(settings.max_evals, 1);
  int count = start_count(budget, n);
  std::vector<std::vector<double>> starts = start_points(problem, count, settings.seed);
  std::size_t limits = limit_names(problem.limits, problem.definition.angles).size();
  std::vector<Descent> descents(count);
  for (Descent& descent : descents) {
    descent.problem = &problem;
    descent.limits = limits;
    descent.watch = settings.watch;
  }

  // Each round the descents still running get the same share of the budget between them.
  long first_round = std::max<long>(1, budget / (static_cast<long>(count) * rounds(count)));
  std::vector<int> running = running_all(count);
  side_by_side(count, settings.jobs,
               [&](int k) { run_cobyla(descents[k], starts[k], first_round, first_step); });
  long each = first_round;
  double step = first_step;
  auto used = [&] {
    long sum = 0;
    for (const Descent& descent : descents) sum += descent.evaluations;
    return sum;
  };
  while (running.size() > 1) {
    std::vector<int> order = ranked(descents, running);
    running.assign(order.begin(), order.begin() + static_cast<long>((order.size() + 1) / 2));
    each *= 2;
    step /= 2;
    if (running.size() == 1) break;
    long share =
        std::min(each, std::max<long>(0, budget - used()) / static_cast<long>(running.size()));
    side_by_side(static_cast<int>(running.size()), settings.jobs,
                 [&](int k) { carry_on(descents[running[k]], starts[running[k]], share, step); });
  }
  carry_on(descents[running[0]], starts[running[0]], budget - used(), step);
  std::vector<int> order = ranked(descents, running_all(count));

  SearchResult result;
  for (int k : order) {
    result.variants += descents[k].evaluations;
    if (descents[k].found) {
      descents[k].best.start = k;
      result.candidates.push_back(descents[k].best);
    }
  }
  std::stable_sort(
      result.candidates.begin(), result.candidates.end(),
      [](const Candidate& a, const Candidate& b) { return a.objective < b.objective; });
  return result;
}

}  // namespace tune
