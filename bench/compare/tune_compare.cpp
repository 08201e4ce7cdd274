// How near the tuner comes to the best there is: for each set and each reach of the ranges,
// the tuner in its default budget (seeds 1 to 5, and larger budgets) against a long
// independent search of the same problem given many times the evaluations: half of them
// differential evolution with a closing local descent, half many starts of long local
// descents, the better of the two. Every figure is that of the set as the data file
// keeps it. A benchmark, not a test: it prints a table and says which sets fall short.
//
//   walschaerts-tune-compare [--sets FILE] [--reach 0.1,0.2] [--factor 20] [--budget N]
//                            [--larger 2,4,16] [--only TITLE]
//                            [--jobs N]
#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/fields.h"
#include "data/locodata.h"
#include "data/set_reader.h"
#include "platform/usable_cores.h"
#include "tune/tune.h"
#include "tune/variant.h"

namespace {

using tune::Evaluation;
using tune::TuneProblem;

// A variant judged as the data file would keep it. Sets that cannot be had, or that break a
// limit, rank by how far they break it (Deb's rule): any acceptable set beats them.
struct Judged {
  std::vector<double> u;  // in the unit cube of the bounds
  bool acceptable = false;
  double objective = 0;  // what both searches minimise: the balance and the nearness
  double balance = 0;    // what is compared
  double breach = 0;
  std::vector<double> excess;  // empty for a gear that cannot be had
};

bool before(const Judged& a, const Judged& b) {
  if (a.acceptable != b.acceptable) return a.acceptable;
  return a.acceptable ? a.objective < b.objective : a.breach < b.breach;
}

std::vector<double> values_of(const TuneProblem& problem, const std::vector<double>& u) {
  std::vector<double> values(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    tune::Bounds b = problem.varied[i].bounds;
    values[i] = b.low + std::clamp(u[i], 0.0, 1.0) * (b.high - b.low);
  }
  return values;
}

Judged judge(const TuneProblem& problem, const std::vector<double>& u) {
  Judged judged;
  judged.u = u;
  Evaluation e = tune::evaluate(
      problem, tune::as_file_keeps(tune::variant_of(problem, values_of(problem, u))));
  judged.acceptable = e.acceptable();
  judged.objective = e.objective;
  judged.balance = e.balance;
  for (double excess : e.excess) judged.breach += std::max(0.0, excess);
  if (!e.feasible) judged.breach = 1e9;
  if (e.feasible) judged.excess = e.excess;
  return judged;
}

std::uint64_t mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
double unit(std::uint64_t& state) { return static_cast<double>(mix(state) >> 11) * 0x1.0p-53; }

// Judges every point on `jobs` threads.
std::vector<Judged> judge_all(const TuneProblem& problem,
                              const std::vector<std::vector<double>>& points, unsigned jobs) {
  std::vector<Judged> judged(points.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < points.size();)
      judged[k] = judge(problem, points[k]);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  return judged;
}

// A local descent of the long search: COBYLA with the limits as constraints, every point
// judged as the file keeps it, the best acceptable one kept.
struct Local {
  const TuneProblem* problem;
  Judged best;
  std::vector<double> u;
  Judged last;

  const Judged& at(unsigned n, const double* x) {
    std::vector<double> point(x, x + n);
    if (point != u) {
      u = point;
      last = judge(*problem, u);
      if (before(last, best)) best = last;
    }
    return last;
  }
};

double local_objective(unsigned n, const double* x, double*, void* data) {
  Local& local = *static_cast<Local*>(data);
  const Judged& j = local.at(n, x);
  if (j.breach < 1e9) return j.objective;
  return (local.best.breach < 1e9 ? local.best.objective : 0) + 1e3;
}

void local_limits(unsigned m, double* result, unsigned n, const double* x, double*, void* data) {
  Local& local = *static_cast<Local*>(data);
  const Judged& j = local.at(n, x);
  for (unsigned i = 0; i < m; ++i)
    result[i] = i < j.excess.size() ? std::min(j.excess[i], 1e3) : 1e3;
}

Judged descend(const TuneProblem& problem, const Judged& from, long budget, double step) {
  std::size_t n = problem.varied.size();
  std::size_t limits = tune::limit_names(problem.limits, problem.definition.angles).size();
  Local local{&problem, from, {}, {}};
  nlopt::opt cobyla(nlopt::LN_COBYLA, static_cast<unsigned>(n));
  cobyla.set_lower_bounds(std::vector<double>(n, 0.0));
  cobyla.set_upper_bounds(std::vector<double>(n, 1.0));
  cobyla.set_min_objective(local_objective, &local);
  cobyla.add_inequality_mconstraint(local_limits, &local, std::vector<double>(limits, 0.0));
  cobyla.set_maxeval(static_cast<int>(std::max(1L, budget)));
  cobyla.set_initial_step(step);
  cobyla.set_xtol_abs(1e-9);
  std::vector<double> x = from.u;
  double value = 0;
  try {
    cobyla.optimize(x, value);
  } catch (const std::exception&) {
    // Whatever stopped it, every point it tried was judged.
  }
  return local.best;
}

// Differential evolution (rand/1/bin, each member's F and CR adapting as in jDE), then COBYLA
// from the best for the last tenth of the budget.
Judged long_search(const TuneProblem& problem, long budget, std::uint64_t seed, unsigned jobs) {
  std::size_t n = problem.varied.size();
  std::size_t size = std::max<std::size_t>(20, 8 * n);
  long evolution_budget = budget * 9 / 10;
  std::uint64_t random = seed;
  std::vector<std::vector<double>> points(size, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<std::size_t> strata(size);
    for (std::size_t k = 0; k < size; ++k) strata[k] = k;
    for (std::size_t k = size - 1; k > 0; --k) std::swap(strata[k], strata[mix(random) % (k + 1)]);
    for (std::size_t k = 0; k < size; ++k) points[k][i] = (strata[k] + unit(random)) / size;
  }
  std::vector<Judged> population = judge_all(problem, points, jobs);
  long used = static_cast<long>(size);
  std::vector<double> f(size, 0.5), cr(size, 0.9);
  while (used + static_cast<long>(size) <= evolution_budget) {
    std::vector<double> trial_f(size), trial_cr(size);
    for (std::size_t k = 0; k < size; ++k) {
      trial_f[k] = unit(random) < 0.1 ? 0.1 + 0.9 * unit(random) : f[k];
      trial_cr[k] = unit(random) < 0.1 ? unit(random) : cr[k];
      std::size_t a, b, c;
      do a = mix(random) % size;
      while (a == k);
      do b = mix(random) % size;
      while (b == k || b == a);
      do c = mix(random) % size;
      while (c == k || c == a || c == b);
      std::size_t forced = mix(random) % n;
      for (std::size_t i = 0; i < n; ++i) {
        double v = population[k].u[i];
        if (i == forced || unit(random) < trial_cr[k])
          v = population[a].u[i] + trial_f[k] * (population[b].u[i] - population[c].u[i]);
        // A step past a bound lands between the parent and that bound.
        if (v < 0) v = population[k].u[i] * unit(random);
        if (v > 1) v = population[k].u[i] + (1 - population[k].u[i]) * unit(random);
        points[k][i] = v;
      }
    }
    std::vector<Judged> trials = judge_all(problem, points, jobs);
    used += static_cast<long>(size);
    for (std::size_t k = 0; k < size; ++k)
      if (!before(population[k], trials[k])) {
        population[k] = trials[k];
        f[k] = trial_f[k];
        cr[k] = trial_cr[k];
      }
  }
  Judged best = *std::min_element(population.begin(), population.end(), before);

  return descend(problem, best, budget - used, 0.01);
}

// Many starts drawn at random, each a long local descent, side by side.
Judged many_starts(const TuneProblem& problem, long budget, std::uint64_t seed, unsigned jobs) {
  constexpr long each = 1000;
  std::size_t n = problem.varied.size();
  std::size_t count = static_cast<std::size_t>(std::max(1L, budget / each));
  std::uint64_t random = seed ^ 0x5DEECE66Dull;
  std::vector<Judged> found(count);
  for (std::size_t k = 0; k < count; ++k) {
    found[k].u.resize(n);
    for (double& x : found[k].u) x = unit(random);
    found[k].breach = INFINITY;
  }
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < count;)
      found[k] = descend(problem, found[k], each, 0.1);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  return *std::min_element(found.begin(), found.end(), before);
}

struct TunerRun {
  double balance = NAN;  // NaN: nothing better than the start was found
  double objective = NAN;
  double seconds = 0;
  long variants = 0;
};

TunerRun run_tuner(const tune::TuneStart& prepared, tune::TuneOptions options, long budget,
                   std::uint64_t seed) {
  options.max_evals = budget;
  options.seed = seed;
  tune::TuneOutcome outcome = tune::tune(prepared.problem, prepared.start, options);
  TunerRun run;
  if (outcome.tuned) {
    run.balance = outcome.tuned->balance;
    run.objective = outcome.tuned->objective;
  }
  run.seconds = outcome.seconds;
  run.variants = outcome.variants;
  return run;
}

std::vector<double> numbers(const std::string& list) {
  std::vector<double> values;
  std::stringstream items(list);
  for (std::string item; std::getline(items, item, ',');) values.push_back(std::atof(item.c_str()));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sets_file =
      std::string(WALSCHAERTS_SOURCE_DIR) + "/tests/tune/sets/proportions.waldata";
  std::vector<double> reaches{0.1, 0.2};
  long factor = 20;
  long budget_asked = 0;                         // 0: the tuner's default
  std::vector<double> larger_budgets{2, 4, 16};  // times the budget, each never worse
  std::string only;                              // a title: that set alone
  unsigned jobs = std::min(8u, platform::usable_cores());
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i], value = argv[i + 1];
    if (option == "--sets")
      sets_file = value;
    else if (option == "--reach")
      reaches = numbers(value);
    else if (option == "--factor")
      factor = std::atol(value.c_str());
    else if (option == "--only")
      only = value;
    else if (option == "--larger")
      larger_budgets = numbers(value);
    else if (option == "--budget")
      budget_asked = std::atol(value.c_str());
    else if (option == "--jobs")
      jobs = static_cast<unsigned>(std::atoi(value.c_str()));
    else {
      std::fprintf(stderr, "tune-compare: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  std::ifstream in(sets_file);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<data::locodata> sets{data::defaults()};
  for (const data::locodata& set : data::read_sets(text, 100).sets) sets.push_back(set);

  tune::TuneOptions defaults;
  long budget = budget_asked > 0 ? budget_asked : defaults.max_evals;
  std::printf("tuner: default budget %ld on %u threads; long search: %ld variants, seed 1\n",
              budget, jobs, budget * factor);
  std::printf("%-19s %5s %9s %10s %9s %7s %17s %8s %10s %6s\n", "set", "range", "start", "long",
              "tuner", "gap %", "seeds 1-5", "spread %", "larger", "ok");
  bool all_within = true;
  for (const data::locodata& set : sets) {
    if (!only.empty() && only != set.name) continue;
    for (double reach : reaches) {
      tune::TuneOptions options;
      options.vary = tune::default_varied;
      options.jobs = jobs;
      for (const std::string& name : options.vary) {
        double value = 0;
        for (const data::LengthField& field : data::length_fields)
          if (name == field.name) value = set.*field.field;
        double width = std::fabs(value) * reach;
        if (value != 0) options.ranges[name] = {value - width, value + width};
      }
      tune::TuneStart prepared = tune::prepare_tuning(options, set);
      if (!prepared.start.feasible) {
        std::printf("%-19s cannot be assembled: %s\n", set.name, prepared.start.fault.c_str());
        continue;
      }
      Judged evolved = long_search(prepared.problem, budget * factor / 2, 1, jobs);
      Judged started = many_starts(prepared.problem, budget * factor / 2, 1, jobs);
      Judged best = before(evolved, started) ? evolved : started;
      double reference = best.acceptable ? best.balance : NAN;
      TunerRun tuned = run_tuner(prepared, options, budget, 1);
      double low = INFINITY, high = -INFINITY;
      for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        double value =
            seed == 1 ? tuned.balance : run_tuner(prepared, options, budget, seed).balance;
        low = std::min(low, value);
        high = std::max(high, value);
      }
      // What the search minimises, the balance and the nearness of the set handed back, never
      // higher with a larger budget: compared exactly.
      std::string larger;
      double previous = tuned.objective;
      bool monotone = true;
      for (double times : larger_budgets) {
        TunerRun run = run_tuner(prepared, options, static_cast<long>(budget * times), 1);
        char figure[32];
        std::snprintf(figure, sizeof figure, "%s%.4g", larger.empty() ? "" : " ", run.balance);
        larger += figure;
        if (!(run.objective <= previous)) monotone = false;
        previous = run.objective;
      }
      // The tuner may find a better set than the long search; the best of all is the measure.
      double best_known = std::min({reference, low, tuned.balance});
      double gap = (tuned.balance - best_known) / best_known * 100;
      bool within =
          tuned.balance - best_known <= std::max(0.02 * best_known, best_known < 1 ? 0.02 : 0.0);
      double spread = (high - low) / low * 100;
      bool ok = within && spread <= 2 && monotone;
      all_within = all_within && ok;
      char range[16];
      std::snprintf(range, sizeof range, "±%g%%", reach * 100);
      std::printf("%-19s %6s %9.4g %10.6g %9.6g %7.2f %8.5g-%-8.5g %8.2f %10s %6s\n", set.name,
                  range, prepared.start.balance, reference, tuned.balance, gap, low, high, spread,
                  larger.c_str(), ok ? "yes" : "NO");
      std::fflush(stdout);
    }
  }
  return all_within ? 0 : 1;
}
