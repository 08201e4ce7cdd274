/*
 * Sets the gear up once, then solves a revolution for each requested lift-arm angle and passes
 * each result to a ReportSink. A single GearState is carried from the set-up through all the
 * angles, and angle_report reads the valve positions from it after each revolution. The second
 * build_report uses the first with a sink that gathers everything into a Report.
 */
#include "report/report_builder.h"

#include <cmath>

#include "diagrams/valve_events.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/revolution_swing.h"
#include "gear/revolution.h"
#include "numerics/solvers.h"
#include "report/exhaust_events.h"
#include "report/formats.h"

namespace report {

namespace {

// An event that was not found, or whose value is NaN or infinite, becomes an empty optional, so
// the writers need only one test.
std::optional<double> figure(const diagrams::EventFigure& event) {
  if (event.found() && std::isfinite(event.value)) return event.value;
  return std::nullopt;
}

StrokeEvents stroke_report(const diagrams::StrokeValveEvents& admission, const ExhaustEvents& exhaust) {
  return {figure(admission.lead), figure(admission.port), figure(admission.cutoff),
          exhaust.release, exhaust.compression};
}

// The search needs the closing index of the admission, which is used only when a cut-off was
// found; otherwise the result is left at its defaults.
ExhaustEvents exhaust_of(const data::locodata& d, const gear::GearState& g, const diagrams::StrokeValveEvents& admission, int start,
                         double exhaust_lap) {
  if (!admission.cutoff.found()) return {};
  return exhaust_events(g.posn_d.data(), g.valtrav.data(), d.ab, start, admission.closing_index,
                        exhaust_lap);
}

AngleReport angle_report(const data::locodata& d, const gear::GearState& g, double angle, double maxdie, double exhaust_lap) {
  diagrams::ValveEvents events = diagrams::valve_events(g.posn_d.data(), g.valtrav.data(), d.ab, d.lap);
  AngleReport report;
  report.angle = angle;
  report.maxdie = maxdie;
  report.front = stroke_report(events.front, exhaust_of(d, g, events.front, 0, exhaust_lap));
  report.back = stroke_report(events.back, exhaust_of(d, g, events.back, 180, exhaust_lap));
  return report;
}

}  // namespace

namespace {

class HeldReport : public ReportSink {
 public:
  HeldReport(Report& report, bool keep_revolutions)
      : report_(report), keep_revolutions_(keep_revolutions) {}
  void setup(const data::locodata& set, const SetupFigures& setup) override {
    report_.set = set;
    report_.setup = setup;
  }
  // Revolutions are copied only on request; when kept, they have the same indexes as the angles.
  void angle(const AngleReport& angle, const Revolution& revolution) override {
    report_.angles.push_back(angle);
    if (keep_revolutions_) report_.revolutions.push_back(revolution);
  }

 private:
  Report& report_;
  bool keep_revolutions_;
};

}  // namespace

void build_report(const data::locodata& set, const ReportOptions& options, ReportSink& sink) {
  // Works on a copy, so a computed ro does not reach the caller's set.
  data::locodata d = set;
  gear::GearState g;
  SetupFigures setup;
  std::string where = "while setting the gear up";
  try {
    // A ro given in the set wins over the criterion; it is computed only when it is 0 and a
    // criterion was chosen. This comes before backset and incline so that they work with the final
    // length.
    if (d.ro == 0 && options.ro_criterion) {
      where = "while computing ro";
      d.ro = gear::eccentric_rod_length(d, *options.ro_criterion == RoCriterion::total ? 1 : 2);
      setup.ro_computed = true;
      where = "while setting the gear up";
    }
    backset(d, g);
    incline(d, g);
    where = "in the mid-gear pass";
    double mean_valve = mid_gear_mean(d, g);
    gear::RevolutionSwing swing = gear::revolution_swing(d, g.b);
    // The whole struct is replaced here, so ro_computed is passed back in to keep the value set
    // above.
    setup = {g.b,         g.zr,        g.incl, g.wmid, mean_valve, setup.ro_computed,
             swing.front, swing.back};
  } catch (const numerics::SolverError& failure) {
    throw GearFailure{where, failure.what()};
  }
  // The sink gets the set with ro filled in, before any angle is solved.
  sink.setup(d, setup);

  Revolution turn;
  for (double angle : options.angles) {
    AngleReport row;
    try {
      double maxdie = 0;
      // Must run before angle_report, which takes its events from the positions held in g.
      revolution(d, g, 1, angle, setup.mean_valve, &maxdie);
      row = angle_report(d, g, angle, maxdie, options.exhaust_lap);
    } catch (const numerics::SolverError& failure) {
      throw GearFailure{"at lift-arm angle " + shortest(angle), failure.what()};
    }
    // The same turn is refilled for each angle, so a sink that wants to keep it must copy it, as
    // HeldReport does.
    turn.posn_d = g.posn_d;
    turn.valtrav = g.valtrav;
    sink.angle(row, turn);
  }
}

Report build_report(const data::locodata& set, const ReportOptions& options, bool keep_revolutions) {
  Report report;
  HeldReport held(report, keep_revolutions);
  build_report(set, options, held);
  return report;
}

}  // namespace report
