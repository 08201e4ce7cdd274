/*
 * Carries a study from its definition to a sink. The gear is set up first, and a stop there
 * becomes a GearFailure before the sink hears anything. Cut-off targets are then turned into
 * lift-arm angles, after which the sink gets the setup figures and solve_notches hands it the
 * notches. The overload returning Results takes the same path with a sink that stores what it
 * receives.
 */
#include "study/study.h"

#include <optional>

#include "gear/crank_table.h"
#include "gear/gear_state.h"
#include "gear/set_up.h"
#include "gear/turn_sense.h"
#include "study/cutoff_notch.h"
#include "study/full_gear.h"
#include "study/notch_trial.h"
#include "study/notches.h"

namespace study {

namespace {

class HeldResults : public Sink {
 public:
  explicit HeldResults(Results& results) : results_(results) {}
  void setup(const data::locodata& set, const SetupFigures& setup) override {
    results_.set = set;
    results_.setup = setup;
  }
  // Copies the notch, since the solver reuses its own for later angles; a kept revolution is
  // shared, not duplicated.
  void notch(const Notch& notch, const std::string&) override { results_.notches.push_back(notch); }

 private:
  Results& results_;
};

}  // namespace

namespace {

// What the setup could not find at a step, when no joint of it is named.
const char* unfound_at(gear::SetUpStep step) {
  // Swing leaves the switch for the return after it, which also serves any value not listed.
  switch (step) {
    case gear::SetUpStep::ro:
      return "the eccentric rod's length ro that balances the link's swing cannot be found";
    case gear::SetUpStep::setup:
      return "the return crank and the link cannot be set up";
    case gear::SetUpStep::mid_gear:
      return "the gear cannot be put together at mid gear";
    case gear::SetUpStep::swing:
      break;
  }
  return "the link's swing over a revolution cannot be worked out";
}

const char* where_of(gear::SetUpStep step) {
  switch (step) {
    case gear::SetUpStep::ro:
      return "while computing ro";
    case gear::SetUpStep::setup:
      return "while setting the gear up";
    case gear::SetUpStep::mid_gear:
    case gear::SetUpStep::swing:
      break;
  }
  return "in the mid-gear pass";
}

bool any_target(const Definition& definition) {
  for (const std::optional<double>& target : definition.cutoff_targets)
    if (target) return true;
  return false;
}

// Each notch asked for by its cut-off takes the angle found for it. A target the gear cannot
// give is refused, or with `refused` kept there by notch.
void find_targets(NotchTrials& trials, const FullGears& full,
                  const std::vector<std::optional<double>>& targets, std::vector<double>& angles,
                  std::vector<std::string>* refused) {
  // Angles past the end of the target list, or with an empty target, stay as the definition gave
  // them.
  for (std::size_t i = 0; i < targets.size() && i < angles.size(); ++i) {
    if (!targets[i]) continue;
    CutoffNotch notch = cutoff_notch(trials, full, *targets[i]);
    if (notch.found) {
      angles[i] = notch.angle;
    } else if (refused) {
      // Sized on the first refusal, so the list stays empty when every target is met; resizing
      // again changes nothing.
      refused->resize(angles.size());
      (*refused)[i] = notch.refusal;
    } else {
      throw TargetRefused(*targets[i], notch.refusal);
    }
  }
}

}  // namespace

GearFailure solver_gave_up(std::string where, const std::optional<gear::GearFault>& fault,
                           const char* unfound, const std::string& solver_text) {
  if (fault && fault->crank) where += ", crank angle " + std::to_string(*fault->crank);
  std::string words = fault && !fault->message.empty() ? fault->message : unfound;
  for (char& c : words)
    if (c == '\n') c = ' ';
  // Only newlines at the end are dropped: "no root\n" after the words "no link" gives "no link (no
  // root)".
  std::string solver = solver_text;
  while (!solver.empty() && solver.back() == '\n') solver.pop_back();
  return GearFailure(std::move(where), words + " (" + solver + ")");
}

void run(const Definition& definition, Sink& sink) {
  gear::GearSetUp gear = gear::set_up(definition.set, definition.ro_criterion);
  // A fault noted in an earlier step is not put forward as the reason for a failed swing: that
  // step passes none and falls back on its unfound text.
  if (gear.stop)
    throw solver_gave_up(where_of(gear.stop->step),
                         gear.stop->step == gear::SetUpStep::swing ? std::nullopt : gear.fault,
                         unfound_at(gear.stop->step), gear.stop->message);
  const data::locodata& d = gear.set;
  const gear::GearState& g = gear.state;
  SetupFigures setup{g.b,
                     g.zr,
                     g.incl,
                     g.wmid,
                     gear.mean_valve,
                     gear.ro_computed,
                     gear.swing.front,
                     gear.swing.back,
                     gear.fault,
                     std::nullopt};
  // A copy, because find_targets overwrites angles while the definition stays const.
  std::vector<double> angles = definition.angles;
  std::vector<std::string> refused;
  // Targets need the full gears too, so setup.full_gear is filled even when only a target called
  // for it.
  if (definition.full_gear || any_target(definition)) {
    NotchTrials trials(gear);
    setup.full_gear = full_gears(trials);
    // A null list makes the first refused target throw, here still ahead of sink.setup.
    find_targets(trials, *setup.full_gear, definition.cutoff_targets, angles,
                 definition.every_notch ? &refused : nullptr);
  }
  sink.setup(d, setup);

  // Many notches share the crank's joints: worked out once per crank degree, in the
  // directions the notches turn.
  std::optional<gear::CrankTable> table;
  if (angles.size() > 1) {
    bool forward = false, backward = false;
    for (double angle : angles) (gear::turn_sense(angle) < 0 ? backward : forward) = true;
    table.emplace(d, g, forward, backward);
  }
  // Refers to locals of this function; solve_notches joins its threads before it returns or
  // throws, so they outlive every use.
  NotchWork work{d,
                 g,
                 table ? &*table : nullptr,
                 setup.mean_valve,
                 definition.exhaust_lap,
                 definition.keep,
                 sink,
                 definition.cutoff_targets,
                 refused,
                 definition.every_notch};
  solve_notches(work, angles, definition.jobs, sink);
}

Results run(const Definition& definition) {
  Results results;
  // If the run throws, the notches stored so far are lost with the local results.
  HeldResults held(results);
  run(definition, held);
  return results;
}

}  // namespace study
