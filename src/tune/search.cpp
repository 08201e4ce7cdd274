#include "tune/search.h"

#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tune {

namespace {

// Variants of a start's first descent, per varied dimension and one.
constexpr int first_descent_per_dimension = 10;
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
  bool kept_found = false;
  Candidate kept;        // the best of its new bests as they will be saved, judged so
  bool settled = false;  // its steps have shrunk to nothing: carrying it on would try nothing
  Candidate best;
  std::vector<double> best_point;  // best's values in the unit cube
  SearchWatch* watch = nullptr;
  double balance_below = INFINITY;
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
    last = judged(dimension_values);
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
    if (kept_inside(last) && last.balance < balance_below &&
        (!found || last.objective < best.objective)) {
      found = true;
      best.values = dimension_values;
      best.objective = last.objective;
      best_point = point;
      keep_if_better_saved(dimension_values);
    }
    if (running && stop_asked()) running->force_stop();
    return last;
  }

  // A new best of the descent judged once more, as it will be saved: the answer is the best
  // of these, so its figures are the very ones printed. Few variants are a new best (about
  // one in fifty), and these judgements are not counted in the budget, which leaves the
  // descents themselves as they are.
  void keep_if_better_saved(const std::vector<double>& dimension_values) {
    Evaluation saved;
    try {
      saved = judged_as_saved(*problem, dimension_values);
    } catch (const std::exception&) {
      return;
    }
    if (saved.acceptable() && saved.balance < balance_below &&
        (!kept_found || saved.objective < kept.objective)) {
      kept_found = true;
      kept.values = dimension_values;
      kept.objective = saved.objective;
    }
  }

  // One variant judged and counted; a fault of the study counts as a gear that cannot be had.
  Evaluation judged(const std::vector<double>& dimension_values) {
    Evaluation evaluation;
    try {
      evaluation = evaluate(*problem, variant_of(*problem, dimension_values));
    } catch (const std::exception& error) {
      evaluation = Evaluation{};
      evaluation.fault = error.what();
      evaluation.excess.assign(limits, infeasible_excess);
    }
    ++evaluations;
    if (watch) watch->seen(evaluation.acceptable(), evaluation.objective);
    return evaluation;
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
// (of each bound's width). The budget only ever stops it: with a larger one it tries the
// same variants first.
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
// With a larger budget it tries the same variants first, then more.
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
  if (step < 1e-5) descent.settled = true;
}

// Jobs run on `threads` threads in the order they are given; with one thread each runs on
// the caller's, when it is given (the page's worker has no other).
class Workers {
 public:
  explicit Workers(unsigned threads) {
    if (threads > 1)
      for (unsigned t = 0; t < threads; ++t) pool_.emplace_back([this] { serve(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : pool_) thread.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void give(int job, std::function<void()> work) {
    if (pool_.empty()) {
      finish(job, run(work));
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.emplace_back(job, std::move(work));
    }
    wake_.notify_one();
  }

  // Waits for the job given under `job`; rethrows what it threw.
  void wait(int job) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.count(job) > 0; });
    std::exception_ptr failure = finished_[job];
    finished_.erase(job);
    if (failure) std::rethrow_exception(failure);
  }

 private:
  static std::exception_ptr run(const std::function<void()>& work) {
    try {
      work();
      return nullptr;
    } catch (...) {
      return std::current_exception();
    }
  }
  void finish(int job, std::exception_ptr failure) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_[job] = failure;
    }
    done_.notify_all();
  }
  void serve() {
    for (;;) {
      std::pair<int, std::function<void()>> next;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (closing_) return;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      finish(next.first, run(next.second));
    }
  }

  std::vector<std::thread> pool_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::pair<int, std::function<void()>>> queue_;
  std::map<int, std::exception_ptr> finished_;
  bool closing_ = false;
};

// How a descent stood when it reached a rung: what it had found, or how near it came to the
// limits; ties go to the earlier start.
struct Standing {
  bool found = false;
  double objective = INFINITY;
  double least_breach = INFINITY;
  int start = 0;

  bool ahead_of(const Standing& other) const {
    if (found != other.found) return found;
    if (found && objective != other.objective) return objective < other.objective;
    if (!found && least_breach != other.least_breach) return least_breach < other.least_breach;
    return start < other.start;
  }
};

Standing standing_of(const Descent& descent, int start) {
  return {descent.found, descent.found ? descent.best.objective : INFINITY, descent.least_breach,
          start};
}

struct Reached {
  int descent = 0;
  Standing standing;
  bool gone_on = false;  // carried on to the next rung, or settled there
};

// A job of the schedule: the first descent of a start (rung 0), or a descent carried on to
// `rung` from the one below.
struct Job {
  int descent = 0;
  int rung = 0;
  long allotted = 0;  // variants promised out of the budget; the ticks it holds its lane
  long ends = 0;      // on the schedule's clock
  int lane = 0;
  long evaluations_before = 0;
};

// The schedule.
//
// Jobs run on lanes of a clock that counts variants. A job holds its lane for the variants
// allotted to it, whatever it uses of them, so when each job starts and ends on the clock,
// and so what is known when the next one is chosen, follows from the descents' own results
// alone: never from the number of threads or how fast they run. Two lanes are open at first
// and one more each first descent's length of the clock, up to `lanes`, so that the first
// descents steer what follows before many more are started blind. Whenever lanes are free
// (every job ending at that tick recorded first), each in turn takes:
//   - the leading descent, the one with the best set of all, when it is not under way;
//   - else the descent that stands highest in the better half of those that reached the
//     highest rung where one has not gone on yet (ranked by what each had on reaching it);
//   - else a new start, the next point of the seed's streams, with a short first descent.
// A descent going on from rung r gets twice the variants of its last job and half its step.
// So the starts grow with the budget, the best descents get the most of it, and which ones go
// on is decided by what has been found, never by how much of the budget is left.
//
// The budget decides only where the schedule ends. Each job is promised its allotment out of
// what is left (what a finished job did not use is given back); the first job the budget
// cannot cover is given what is left and is the last one started; the jobs under way end.
//
// Why a larger budget never ends worse: take budgets N1 < N2. Every job before the one N1 cuts
// short got its whole allotment under N1, so it gets it under N2 too, which has more left at
// each step: the clock, the choices and every descent are the same. That job gets as much or
// more under N2, and a run of COBYLA, which its budget only stops, tries the same variants
// first; the jobs under way with it work on other descents and end the same. So every variant
// judged under N1 is judged under N2, with every new best of a descent among them: each of
// those is judged again as it will be saved (six decimals, a computed ro as found), and the
// answer is the one of these with the lowest objective (the balance plus the nearness, the
// two figures the tuner prints) among those that keep every limit and have a lower balance
// than the start. So the figures compared are the printed ones themselves, and the least of
// more of them is never higher. The descents follow the variants as they are, which COBYLA
// can follow to its last step (through six decimals it would meet only flats there).
// (With a grain, the set is then walked on the grid from the answer: the walk is the same
// from the same answer, but from a better one it may end on a grid point no better.)
constexpr int lanes = 16;
constexpr int first_lanes = 2;

class Schedule {
 public:
  Schedule(const TuneProblem& problem, const SearchSettings& settings)
      : problem_(problem),
        settings_(settings),
        left_(std::max<long>(settings.max_evals, 1)),
        first_descent_(first_descent_per_dimension * static_cast<long>(problem.varied.size() + 1)),
        limits_(limit_names(problem.limits, problem.definition.angles).size()),
        streams_{settings.seed},
        workers_(settings.jobs) {
    std::vector<std::vector<double>> own = start_points(problem, 1, settings.seed);
    next_start_ = own.front();
  }

  void run() {
    std::vector<int> free_lanes;
    for (int lane = 0; lane < lanes; ++lane) free_lanes.push_back(lane);
    long now = 0;
    for (;;) {
      long open = std::min<long>(lanes, first_lanes + now / first_descent_);
      std::vector<int> waiting;
      for (int lane : free_lanes)
        if (lane >= open)
          waiting.push_back(lane);
        else if (!begin_job(lane, now))
          break;
      free_lanes = waiting;
      if (under_way_.empty()) break;
      now = jobs_[*std::min_element(under_way_.begin(), under_way_.end(), [&](int a, int b) {
              return jobs_[a].ends < jobs_[b].ends;
            })].ends;
      // Every job ending now, in the order of their lanes.
      std::vector<int> ending;
      for (int job : under_way_)
        if (jobs_[job].ends == now) ending.push_back(job);
      std::sort(ending.begin(), ending.end(),
                [&](int a, int b) { return jobs_[a].lane < jobs_[b].lane; });
      for (int job : ending) {
        workers_.wait(job);
        under_way_.erase(std::find(under_way_.begin(), under_way_.end(), job));
        record(jobs_[job]);
        free_lanes.push_back(jobs_[job].lane);
      }
      std::sort(free_lanes.begin(), free_lanes.end());
      free_lanes.erase(std::unique(free_lanes.begin(), free_lanes.end()), free_lanes.end());
    }
  }

  SearchResult result() {
    SearchResult result;
    for (std::size_t k = 0; k < descents_.size(); ++k) {
      result.variants += descents_[k].evaluations;
      if (descents_[k].kept_found) {
        descents_[k].kept.start = static_cast<int>(k);
        result.candidates.push_back(descents_[k].kept);
      }
    }
    std::stable_sort(
        result.candidates.begin(), result.candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.objective < b.objective; });
    return result;
  }

 private:
  // The descent with the best standing of all, at the last rung it reached.
  std::optional<std::pair<int, std::size_t>> leading() const {
    std::optional<std::pair<int, std::size_t>> leader;
    std::vector<char> seen(descents_.size(), 0);
    for (int rung = static_cast<int>(rungs_.size()) - 1; rung >= 0; --rung)
      for (std::size_t k = 0; k < rungs_[rung].size(); ++k) {
        const Reached& reached = rungs_[rung][k];
        if (seen[reached.descent]) continue;  // a higher rung tells where it stands now
        seen[reached.descent] = 1;
        if (!leader || reached.standing.ahead_of(rungs_[leader->first][leader->second].standing))
          leader = std::make_pair(rung, k);
      }
    return leader;
  }

  // The descent to carry on and the rung it reached, or none.
  std::optional<std::pair<int, std::size_t>> to_carry_on() {
    if (auto leader = leading(); leader && !rungs_[leader->first][leader->second].gone_on)
      return leader;
    for (int rung = static_cast<int>(rungs_.size()) - 1; rung >= 0; --rung) {
      std::vector<Reached>& reached = rungs_[rung];
      std::vector<std::size_t> order(reached.size());
      for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return reached[a].standing.ahead_of(reached[b].standing);
      });
      for (std::size_t k = 0; k < order.size() / 2; ++k)
        if (!reached[order[k]].gone_on) return std::make_pair(rung, order[k]);
    }
    return std::nullopt;
  }

  Descent& new_descent() {
    Descent& descent = descents_.emplace_back();
    descent.problem = &problem_;
    descent.limits = limits_;
    descent.watch = settings_.watch;
    descent.balance_below = settings_.balance_below;
    starts_.push_back(next_start_);
    // The next start, drawn now from its own stream: the k-th start is the same point
    // however many follow it.
    SplitMix random{streams_.next()};
    for (double& u : next_start_) u = random.unit();
    return descent;
  }

  // Starts the next job on `lane`, or returns false when no more are started.
  bool begin_job(int lane, long now) {
    if (ended_ || (settings_.watch && settings_.watch->stop_asked())) return false;
    Job job;
    job.lane = lane;
    std::function<void()> work;
    if (auto carried = to_carry_on()) {
      Reached& reached = rungs_[carried->first][carried->second];
      reached.gone_on = true;
      job.descent = reached.descent;
      job.rung = carried->first + 1;
      job.allotted = first_descent_ << carried->first;
    } else {
      new_descent();
      job.descent = static_cast<int>(descents_.size()) - 1;
      job.rung = 0;
      job.allotted = first_descent_;
    }
    if (left_ < job.allotted) {
      job.allotted = left_;
      ended_ = true;
    }
    if (job.allotted <= 0) return false;
    left_ -= job.allotted;
    job.ends = now + job.allotted;
    Descent* descent = &descents_[job.descent];
    const std::vector<double>* start = &starts_[job.descent];
    job.evaluations_before = descent->evaluations;
    long allotted = job.allotted;
    if (job.rung == 0) {
      work = [descent, start, allotted] { run_cobyla(*descent, *start, allotted, first_step); };
    } else {
      double step = first_step / static_cast<double>(1L << job.rung);
      work = [descent, start, allotted, step] { carry_on(*descent, *start, allotted, step); };
    }
    int id = static_cast<int>(jobs_.size());
    jobs_.push_back(job);
    under_way_.push_back(id);
    workers_.give(id, std::move(work));
    return !ended_;
  }

  void record(const Job& job) {
    const Descent& descent = descents_[job.descent];
    left_ += job.allotted - (descent.evaluations - job.evaluations_before);
    if (static_cast<int>(rungs_.size()) <= job.rung) rungs_.resize(job.rung + 1);
    // A descent that has settled goes no further: a rung more would try nothing.
    rungs_[job.rung].push_back({job.descent, standing_of(descent, job.descent), descent.settled});
  }

  const TuneProblem& problem_;
  const SearchSettings& settings_;
  long left_;  // of the budget, not promised to a job
  bool ended_ = false;
  long first_descent_;
  std::size_t limits_;
  SplitMix streams_;
  std::vector<double> next_start_;
  std::deque<Descent> descents_;  // stable: a job holds its descent while others are added
  std::deque<std::vector<double>> starts_;
  std::vector<std::vector<Reached>> rungs_;
  std::vector<Job> jobs_;
  std::vector<int> under_way_;
  Workers workers_;  // last: its threads end before what they work on goes
};
}  // namespace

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

Evaluation judged_as_saved(const TuneProblem& problem, const std::vector<double>& values) {
  data::locodata set = variant_of(problem, values);
  if (set.ro == 0) {
    Evaluation computed = evaluate(problem, set);
    if (!computed.feasible) return computed;
    set.ro = computed.report.set.ro;
  }
  return evaluate(problem, as_file_keeps(set));
}

SearchResult search(const TuneProblem& problem, const SearchSettings& settings) {
  Schedule schedule(problem, settings);
  schedule.run();
  return schedule.result();
}

}  // namespace tune
