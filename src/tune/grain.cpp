#include "tune/grain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "tune/search.h"

namespace tune {

namespace {

// How far a set is from what the grid search wants: what its limits are exceeded by in all
// (infinite for a gear that cannot be had), then its balance.
struct Standing {
  double exceeded = std::numeric_limits<double>::infinity();
  double balance = std::numeric_limits<double>::infinity();

  bool before(const Standing& other) const {
    if (exceeded != other.exceeded) return exceeded < other.exceeded;
    return balance < other.balance;
  }
};

Standing standing_of(const Evaluation& evaluation) {
  Standing standing;
  if (!evaluation.feasible) return standing;
  standing.exceeded = 0;
  for (double excess : evaluation.excess) standing.exceeded += std::max(0.0, excess);
  standing.balance = evaluation.balance;
  return standing;
}

struct GridPoint {
  std::vector<long> steps;  // multiples of the grain, per varied dimension
  Evaluation evaluation;
  Standing standing;
};

// The multiple of the grain nearest `value` that lies within the bounds (the nearest one
// outside them when none lies within).
long nearest_step(double value, const Bounds& bounds, double grain) {
  long step = std::lround(value / grain);
  if (step * grain > bounds.high && (step - 1) * grain >= bounds.low) --step;
  if (step * grain < bounds.low && (step + 1) * grain <= bounds.high) ++step;
  return step;
}

bool within_bounds(const TuneProblem& problem, std::size_t i, long step, double grain) {
  const Bounds& bounds = problem.varied[i].bounds;
  return step * grain >= bounds.low && step * grain <= bounds.high;
}

Evaluation judge(const TuneProblem& problem, const std::vector<long>& steps, double grain) {
  std::vector<double> values(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) values[i] = static_cast<double>(steps[i]) * grain;
  return judged_as_saved(problem, values);
}

// Every point given judged, side by side on `jobs` threads; each is judged alone, so the
// outcome does not depend on the number of threads.
void judge_all(const TuneProblem& problem, std::vector<GridPoint>& points, double grain,
               unsigned jobs) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < points.size();) {
      points[k].evaluation = judge(problem, points[k].steps, grain);
      points[k].standing = standing_of(points[k].evaluation);
    }
  };
  std::vector<std::thread> pool;
  unsigned threads = std::min<unsigned>(jobs, static_cast<unsigned>(points.size()));
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

}  // namespace

GridOutcome on_grid(const TuneProblem& problem, const data::locodata& tuned, double grain,
                    unsigned jobs, long most_variants, const std::atomic<bool>* stop) {
  GridOutcome outcome;
  GridPoint best;
  for (std::size_t i = 0; i < problem.varied.size(); ++i)
    best.steps.push_back(
        nearest_step(tuned.*problem.varied[i].field, problem.varied[i].bounds, grain));
  std::vector<GridPoint> points{best};
  judge_all(problem, points, grain, jobs);
  best = points.front();
  outcome.variants = 1;
  // Each round judges every neighbour one grain away and moves to the best of them.
  while (outcome.variants < most_variants && !(stop && stop->load())) {
    points.clear();
    for (std::size_t i = 0; i < best.steps.size(); ++i)
      for (long step : {1L, -1L}) {
        GridPoint neighbour{best.steps, {}, {}};
        neighbour.steps[i] += step;
        if (within_bounds(problem, i, neighbour.steps[i], grain)) points.push_back(neighbour);
      }
    if (points.empty()) break;
    judge_all(problem, points, grain, jobs);
    outcome.variants += static_cast<long>(points.size());
    const GridPoint* better = nullptr;
    for (const GridPoint& point : points)
      if (point.standing.before(better ? better->standing : best.standing)) better = &point;
    if (!better) break;
    best = *better;
  }
  outcome.evaluation = best.evaluation;
  outcome.keeps_limits = best.evaluation.acceptable();
  return outcome;
}

}  // namespace tune
