#include "tune/search.h"

#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace tune {

namespace {

constexpr int most_starts = 8;
constexpr double first_step = 0.1;     // of each bound's width
constexpr double settled_step = 1e-7;  // of each bound's width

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
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

// One start's descent: every point NLopt asks about is evaluated once (the objective and
// the constraints come at the same point), and the best acceptable one is kept here, so
// whatever NLopt returns or however it stops, nothing found is lost.
struct Descent {
  const TuneProblem* problem = nullptr;
  std::size_t limits = 0;
  std::vector<double> point;  // last point evaluated, in the unit cube
  Evaluation last;
  long evaluations = 0;
  bool found = false;
  Candidate best;
  SearchWatch* watch = nullptr;
  nlopt::opt* running = nullptr;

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
    if (last.acceptable() && (!found || last.objective < best.objective)) {
      found = true;
      best.values = dimension_values;
      best.objective = last.objective;
    }
    return last;
  }
};

double objective_of(unsigned n, const double* u, double* gradient, void* data) noexcept {
  (void)gradient;  // COBYLA asks for none
  try {
    double value = static_cast<Descent*>(data)->at(n, u).objective;
    return std::isfinite(value) ? value : infeasible_objective;
  } catch (...) {
    return infeasible_objective;
  }
}

void limits_of(unsigned m, double* result, unsigned n, const double* u, double* gradient,
               void* data) noexcept {
  (void)gradient;
  try {
    const Evaluation& evaluation = static_cast<Descent*>(data)->at(n, u);
    for (unsigned i = 0; i < m; ++i) {
      double value = i < evaluation.excess.size() ? evaluation.excess[i] : infeasible_excess;
      result[i] = std::isfinite(value) ? value : infeasible_excess;
    }
  } catch (...) {
    for (unsigned i = 0; i < m; ++i) result[i] = infeasible_excess;
  }
}

void descend(Descent& descent, std::vector<double> start, long budget, std::size_t limits) {
  unsigned n = static_cast<unsigned>(start.size());
  nlopt::opt cobyla(nlopt::LN_COBYLA, n);
  cobyla.set_lower_bounds(std::vector<double>(n, 0.0));
  cobyla.set_upper_bounds(std::vector<double>(n, 1.0));
  cobyla.set_min_objective(objective_of, &descent);
  if (limits > 0)
    cobyla.add_inequality_mconstraint(limits_of, &descent, std::vector<double>(limits, 0.0));
  cobyla.set_maxeval(static_cast<int>(std::min<long>(budget, 1 << 30)));
  cobyla.set_initial_step(first_step);
  cobyla.set_xtol_abs(settled_step);
  descent.running = &cobyla;
  double value = 0;
  try {
    cobyla.optimize(start, value);
  } catch (const std::exception&) {
    // A stop NLopt reports as an error (round-off, a forced stop) still leaves every point
    // it tried judged in the descent.
  }
}

}  // namespace

int start_count(long max_evals) {
  return static_cast<int>(std::clamp<long>(max_evals / 50, 1, most_starts));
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
  // Latin hypercube: along every dimension each of the count - 1 strata holds one start.
  SplitMix random{seed};
  std::size_t spread = static_cast<std::size_t>(count - 1);
  for (std::size_t i = 0; i < n && spread > 0; ++i) {
    std::vector<std::size_t> strata(spread);
    for (std::size_t k = 0; k < spread; ++k) strata[k] = k;
    for (std::size_t k = spread - 1; k > 0; --k) std::swap(strata[k], strata[random.below(k + 1)]);
    for (std::size_t k = 0; k < spread; ++k)
      points[k + 1][i] =
          (static_cast<double>(strata[k]) + random.unit()) / static_cast<double>(spread);
  }
  return points;
}

SearchResult search(const TuneProblem& problem, const SearchSettings& settings) {
  int count = start_count(settings.max_evals);
  std::vector<std::vector<double>> starts = start_points(problem, count, settings.seed);
  std::size_t limits = limit_names(problem.limits, problem.definition.angles).size();
  std::vector<Descent> descents(count);
  for (Descent& descent : descents) {
    descent.problem = &problem;
    descent.limits = limits;
    descent.watch = settings.watch;
  }

  std::atomic<int> next{0};
  std::vector<std::exception_ptr> failures(count);
  auto work = [&] {
    for (int k; (k = next.fetch_add(1)) < count;) {
      if (settings.watch && settings.watch->stop_asked()) break;
      long budget = settings.max_evals / count + (k < settings.max_evals % count ? 1 : 0);
      try {
        descend(descents[k], starts[k], budget, limits);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  };
  unsigned threads = std::min<unsigned>(settings.jobs, static_cast<unsigned>(count));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);

  SearchResult result;
  for (int k = 0; k < count; ++k) {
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
