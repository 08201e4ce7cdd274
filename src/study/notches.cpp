#include "study/notches.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "data/shortest_number.h"
#include "gear/crank_joints.h"
#include "gear/gear.h"
#include "gear/gear_fault.h"
#include "gear/revolution.h"
#include "gear/turn_sense.h"
#include "gear/valve_events.h"
#include "numerics/solvers.h"
#include "platform/usable_cores.h"
#include "study/study.h"

namespace study {

namespace {

std::optional<double> figure(const gear::EventFigure& event) {
  if (event.found() && std::isfinite(event.value)) return event.value;
  return std::nullopt;
}

StrokeEvents stroke_report(const gear::EndEvents& end) {
  const gear::StrokeValveEvents& admission = end.admission;
  StrokeEvents stroke{figure(admission.lead), figure(admission.port), figure(admission.cutoff),
                      end.exhaust.release, end.exhaust.compression};
  if (!admission.opens()) {
    stroke.cutoff.reset();
    stroke.port_opens = false;
  }
  return stroke;
}

AngleReport angle_report(const data::locodata& d, const gear::GearState& g, double angle,
                         double maxdie, double exhaust_lap) {
  gear::RevolutionEvents events =
      gear::revolution_events(g.posn_d.data(), g.valtrav.data(), d.ab, d.lap, exhaust_lap);
  AngleReport report;
  report.angle = angle;
  report.maxdie = maxdie;
  report.front = stroke_report(events.front);
  report.back = stroke_report(events.back);
  return report;
}

// What one notch gives, with its events formatted by the sink; or the solver's message
// when the gear cannot be solved at that notch.
struct SolvedNotch {
  Notch notch;
  std::string text;
  bool failed = false;
  std::string failure;
  std::optional<gear::GearFault> failed_at;  // the joint and crank the solver was placing
  std::exception_ptr other;                  // anything else that went wrong, passed on as it is
};

// One solver's own gear: a copy of the gear after the setup, so solvers never share one.
class NotchSolver {
 public:
  explicit NotchSolver(const NotchWork& work) : work_(work), g_(work.setup) {}

  void solve(double angle, std::size_t index, SolvedNotch& out) {
    out.failed = false;
    out.failed_at.reset();
    out.other = nullptr;
    out.notch.poses.clear();
    try {
      double maxdie = 0;
      std::optional<gear::GearFault>& fault = out.notch.fault;
      if (work_.keep.poses)
        fault = posed_revolution(angle, &maxdie, out.notch.poses);
      else if (work_.table)
        fault = gear::revolution(work_.set, g_, *work_.table, angle, work_.mean_valve, &maxdie);
      else
        fault = gear::revolution(work_.set, g_, 1, angle, work_.mean_valve, &maxdie);
      out.notch.events = angle_report(work_.set, g_, angle, maxdie, work_.exhaust_lap);
      if (index < work_.cutoff_targets.size())
        out.notch.events.cutoff_target = work_.cutoff_targets[index];
      if (work_.keep.revolutions)
        out.notch.revolution =
            std::make_shared<const Revolution>(Revolution{g_.posn_d, g_.valtrav});
      else
        out.notch.revolution.reset();
      out.text = work_.sink.row_text(out.notch.events, index);
    } catch (const gear::JointError& failure) {
      out.failed = true;
      out.failure = failure.what();
      out.failed_at = failure.fault();
    } catch (const numerics::SolverError& failure) {
      out.failed = true;
      out.failure = failure.what();
    } catch (...) {
      out.other = std::current_exception();
    }
  }

 private:
  // The revolution of gear::revolution, with the gear's pose taken at every crank degree.
  std::optional<gear::GearFault> posed_revolution(double angle, double* maxdie,
                                                  std::vector<gear::GearPose>& poses) {
    std::optional<gear::GearFault> fault;
    int sense = gear::turn_sense(angle);
    poses.reserve(361);
    for (int turned = 0; turned < 361; ++turned) {
      int crank = sense * turned;
      double xg = work_.table
                      ? gear::calculate(work_.set, g_, work_.table->at(crank), angle, crank, maxdie)
                      : gear::calculate(work_.set, g_, 1, angle, crank, maxdie);
      g_.valtrav[turned] = xg - work_.mean_valve;
      if (g_.missed != gear::Joint::none && !fault) fault = gear::joint_fault(g_.missed, crank);
      poses.push_back(gear::pose_of(work_.set, g_, angle, crank, xg, work_.mean_valve));
    }
    return fault;
  }

  const NotchWork& work_;
  gear::GearState g_;
};

bool refused(const NotchWork& work, std::size_t index) {
  return index < work.refused.size() && !work.refused[index].empty();
}

// A notch with no events: every figure not a number, and why.
Notch unsolved_notch(double angle, std::optional<double> target, std::string why) {
  Notch notch;
  notch.events.angle = angle;
  notch.events.cutoff_target = target;
  notch.events.maxdie = std::numeric_limits<double>::quiet_NaN();
  notch.events.front = notch.events.back = StrokeEvents{};
  notch.unsolved = std::move(why);
  return notch;
}

void hand_on(const NotchWork& work, const SolvedNotch& solved, double angle, std::size_t index,
             Sink& sink) {
  std::optional<double> target =
      index < work.cutoff_targets.size() ? work.cutoff_targets[index] : std::nullopt;
  if (refused(work, index)) {
    sink.notch(
        unsolved_notch(std::numeric_limits<double>::quiet_NaN(), target, work.refused[index]), "");
    return;
  }
  if (solved.other) std::rethrow_exception(solved.other);
  if (!solved.failed) {
    sink.notch(solved.notch, solved.text);
    return;
  }
  GearFailure failure =
      solver_gave_up("at lift-arm angle " + data::shortest(angle), solved.failed_at,
                     "the gear cannot be put together", solved.failure);
  if (!work.every_notch) throw failure;
  // The joint and crank in the gear's words; the solver's own text only where it names none.
  std::string why = solved.failed_at ? gear::fault_text(*solved.failed_at) : failure.message;
  for (char& c : why)
    if (c == '\n') c = ' ';
  Notch notch = unsolved_notch(angle, target, std::move(why));
  notch.fault = solved.failed_at;
  sink.notch(notch, "");
}

void solve_in_turn(const NotchWork& work, const std::vector<double>& angles, Sink& sink) {
  NotchSolver solver(work);
  SolvedNotch solved;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    if (!refused(work, i)) solver.solve(angles[i], i, solved);
    hand_on(work, solved, angles[i], i, sink);
  }
}

// Angles are taken in order into a ring of slots, a few per thread, by jobs - 1 workers and
// by this thread, which hands them on in order, frees each slot for the angle that many
// places on, and solves the next angle itself whenever the one to hand on is not ready.
class SideBySide {
 public:
  SideBySide(const NotchWork& work, const std::vector<double>& angles, unsigned jobs)
      : work_(work),
        angles_(angles),
        slots_(slots_per_thread * std::size_t{jobs}),
        ready_(slots_.size(), false),
        own_(work) {
    workers_.reserve(jobs - 1);
    try {
      for (unsigned j = 1; j < jobs; ++j) workers_.emplace_back([this] { run_worker(); });
    } catch (...) {
      stop_and_join();
      throw;
    }
  }
  ~SideBySide() { stop_and_join(); }

  void hand_on_all(Sink& sink) {
    for (std::size_t i = 0; i < angles_.size(); ++i) {
      std::size_t slot = i % slots_.size();
      for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ready_[slot]) break;
        if (can_take()) {
          std::size_t j = taken_++;
          lock.unlock();
          solve(own_, j);
          continue;
        }
        solved_.wait(lock, [&] { return ready_[slot] || can_take(); });
      }
      hand_on(work_, slots_[slot], angles_[i], i, sink);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_[slot] = false;
        handed_on_ = i + 1;
      }
      freed_.notify_one();  // one slot freed: one angle more may be taken
    }
  }

 private:
  static constexpr std::size_t slots_per_thread = 64;

  bool can_take() const { return taken_ < angles_.size() && taken_ < handed_on_ + slots_.size(); }

  void solve(NotchSolver& solver, std::size_t i) {
    std::size_t slot = i % slots_.size();
    if (!refused(work_, i)) solver.solve(angles_[i], i, slots_[slot]);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_[slot] = true;
    }
    solved_.notify_one();  // only the handing-on thread waits for a solved angle
  }

  void run_worker() {
    NotchSolver solver(work_);
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        freed_.wait(lock, [&] { return stop_ || taken_ >= angles_.size() || can_take(); });
        if (stop_ || taken_ >= angles_.size()) return;
        i = taken_++;
      }
      solve(solver, i);
    }
  }

  void stop_and_join() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    freed_.notify_all();
    for (std::thread& worker : workers_)
      if (worker.joinable()) worker.join();
  }

  const NotchWork& work_;
  const std::vector<double>& angles_;
  std::vector<SolvedNotch> slots_;
  std::vector<bool> ready_;  // guarded by mutex_, as are the counts and stop_
  NotchSolver own_;
  std::mutex mutex_;
  std::condition_variable solved_, freed_;
  std::size_t taken_ = 0, handed_on_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

void solve_notches(const NotchWork& work, const std::vector<double>& angles, unsigned jobs,
                   Sink& sink) {
  std::size_t threads = std::min<std::size_t>(jobs, angles.size());
  if (!platform::threads_available || threads <= 1) {
    solve_in_turn(work, angles, sink);
    return;
  }
  SideBySide side_by_side(work, angles, static_cast<unsigned>(threads));
  side_by_side.hand_on_all(sink);
}

}  // namespace study
