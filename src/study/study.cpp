#include "study/study.h"

#include <optional>

#include "gear/crank_table.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/revolution.h"
#include "gear/revolution_swing.h"
#include "numerics/solvers.h"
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
  void notch(const Notch& notch, const std::string&) override { results_.notches.push_back(notch); }

 private:
  Results& results_;
};

}  // namespace

void run(const Definition& definition, Sink& sink) {
  data::locodata d = definition.set;
  gear::GearState g;
  SetupFigures setup;
  std::string where = "while setting the gear up";
  try {
    if (d.ro == 0 && definition.ro_criterion) {
      where = "while computing ro";
      d.ro = gear::eccentric_rod_length(
          d, *definition.ro_criterion == gear::RoCriterion::total ? 1 : 2);
      setup.ro_computed = true;
      where = "while setting the gear up";
    }
    backset(d, g);
    incline(d, g);
    where = "in the mid-gear pass";
    double mean_valve = mid_gear_mean(d, g);
    gear::RevolutionSwing swing = gear::revolution_swing(d, g.b);
    setup = {g.b, g.zr, g.incl, g.wmid, mean_valve, setup.ro_computed, swing.front, swing.back};
  } catch (const numerics::SolverError& failure) {
    throw GearFailure(where, failure.what());
  }
  sink.setup(d, setup);

  // Many notches share the crank's joints: worked out once per crank degree, in the
  // directions the notches turn.
  const std::vector<double>& angles = definition.angles;
  std::optional<gear::CrankTable> table;
  if (angles.size() > 1) {
    bool forward = false, backward = false;
    for (double angle : angles) (angle < 0 ? backward : forward) = true;
    table.emplace(d, g, forward, backward);
  }
  NotchWork work{
      d,   g, table ? &*table : nullptr, setup.mean_valve, definition.exhaust_lap, definition.keep,
      sink};
  solve_notches(work, angles, definition.jobs, sink);
}

Results run(const Definition& definition) {
  Results results;
  HeldResults held(results);
  run(definition, held);
  return results;
}

}  // namespace study
