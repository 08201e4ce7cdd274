/*
 * Turns a set and a definition into a report, handed to a sink piece by piece or gathered in
 * memory. The set is copied, then the gear state is built up in a fixed order: rod length if
 * wanted, backset, incline, mid-gear mean, swing. The sink gets these figures before the angle
 * work starts with the same copy and state.
 */
#include "study/report_builder.h"

#include <optional>

#include "gear/crank_table.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/revolution.h"
#include "gear/revolution_swing.h"
#include "numerics/solvers.h"
#include "study/angle_rows.h"

namespace study {

namespace {

class HeldReport : public ReportSink {
 public:
  HeldReport(Report& report, bool keep_revolutions)
      : report_(report), keep_revolutions_(keep_revolutions) {}
  void setup(const data::locodata& set, const SetupFigures& setup) override {
    report_.set = set;
    report_.setup = setup;
  }
  void angle(const AngleReport& angle, const Revolution& revolution, const std::string&) override {
    report_.angles.push_back(angle);
    if (keep_revolutions_) report_.revolutions.push_back(revolution);
  }

 private:
  Report& report_;
  bool keep_revolutions_;
};

}  // namespace

void build_report(const data::locodata& set, const Definition& definition, ReportSink& sink) {
  data::locodata d = set;
  gear::GearState g;
  SetupFigures setup;
  // Names the step under way for the catch below, so it has to change before a new step starts.
  std::string where = "while setting the gear up";
  try {
    // A nonzero ro is kept as given, even when a criterion is chosen.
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
    // The whole struct is replaced, so ro_computed is read back from the old value to survive the
    // assignment.
    setup = {g.b, g.zr, g.incl, g.wmid, mean_valve, setup.ro_computed, swing.front, swing.back};
  } catch (const numerics::SolverError& failure) {
    throw GearFailure{where, failure.what()};
  }
  sink.setup(d, setup);

  // Many angles share the crank's joints: worked out once per crank degree, in the
  // directions the angles turn.
  std::optional<gear::CrankTable> table;
  if (definition.angles.size() > 1) {
    bool forward = false, backward = false;
    // Angle 0 counts as forward: -20, 0 and 15 set both flags, 0 and 15 only the first.
    for (double angle : definition.angles) (angle < 0 ? backward : forward) = true;
    table.emplace(d, g, forward, backward);
  }
  AngleWork work{d, g, table ? &*table : nullptr, setup.mean_valve, definition.exhaust_lap, sink};
  solve_angles(work, definition.angles, definition.jobs, sink);
}

Report build_report(const data::locodata& set, const Definition& definition,
                    bool keep_revolutions) {
  Report report;
  HeldReport held(report, keep_revolutions);
  build_report(set, definition, held);
  return report;
}

}  // namespace study
