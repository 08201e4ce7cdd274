#include "gear/valve_design_formulas.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace gear {

namespace {

// The angle of the combination lever's short arm when eg is to be computed.
constexpr double lever_angle = 25 * std::numbers::pi / 180;

constexpr const char* no_finite_gear = "no finite proportions follow from these requirements";

bool finite(const ValveProposal& p) {
  for (double v : {p.A, p.B, p.lap, p.eg, p.es, p.pr, p.ao, p.d1c, p.cs, p.ka, p.fa})
    if (!std::isfinite(v)) return false;
  return true;
}

ValveDesignResult refused(const char* why) { return {ValveProposal{}, why}; }

// A = -(lap + lead), with s = sqrt((1 - lead/W)(1 - c)).
double lap_plus_lead(double W, double c, double lead) {
  const double s = std::sqrt((1 - lead / W) * (1 - c));
  return -((s + 1) * W / c - W + lead - lead / 2 / c);
}

}  // namespace

const char* lap_fault(const ValveRequirements& r) {
  const double W = r.W, co = r.co, lead = r.lead;
  for (double v : {W, co, lead})
    if (!std::isfinite(v)) return "the requirements are not all numbers";
  if (!(W > 0)) return "the port opening must be more than 0";
  if (!(co > 0 && co <= 100)) return "the cut-off must be more than 0 and at most 100 percent";
  if (!(lead <= W)) return "the lead must not exceed the port opening";
  const double A = lap_plus_lead(W, co / 100, lead);
  if (!std::isfinite(A)) return no_finite_gear;
  if (A == 0) return "lap + lead comes to 0 for this cut-off and lead";
  return nullptr;
}

// The valve moves as v(θ) = (lap + lead)·cos θ + (−B)·sin θ: the combination lever gives
// the cosine term, the link the sine term. Full gear opens the port by W at most, gives
// lap + lead at dead centre and closes it at cut-off, where (1 − cos θc)/2 = c.
ValveDesignResult propose_valve_gear(const ValveRequirements& r, const data::locodata& loco) {
  const double W = r.W, co = r.co, lead = r.lead, be = r.be;
  const double ab = loco.ab, ka = loco.ka;  // ka as the record holds it before the design
  const double piston = loco.piston;
  if (const char* fault = lap_fault(r)) return refused(fault);
  for (double v : {r.eg, be})
    if (!std::isfinite(v)) return refused("the requirements are not all numbers");

  ValveProposal p;
  const double c = co / 100;
  p.A = lap_plus_lead(W, c, lead);
  p.lap = -p.A - lead;

  p.eg = r.eg == 0 ? -p.A / std::sin(lever_angle) : r.eg;
  if (!(std::fabs(p.eg) >= std::fabs(p.A))) return refused("eg must be at least lap + lead");
  p.es = p.eg * ab / -p.A;
  if (!(std::fabs(p.es) >= ab)) return refused("es comes out shorter than the crank ab");
  if (p.es == piston * p.eg) return refused("the lever foot S falls on the valve pin G");

  p.B = -(std::sqrt(1 / c - 1) * (W - lead) + W * std::sqrt((1 - lead / W) / c));

  // A half swing of a whole number of turns leaves the link still.
  if (std::fmod(be, 360) == 0)
    return refused("the link swing must not be 0 or a whole number of turns");
  const double half_swing = std::sin(be / 2 * std::numbers::pi / 180);
  const double t = -p.B * p.es / (p.es - piston * p.eg);  // half travel at the radius rod pin E
  const double u = t / half_swing;                        // trunnion P to die H in full gear
  p.pr = 2.5 * u;
  p.ao = half_swing * p.pr;

  // Crosshead arm drop and union link with the lever upright under E (crosshead at mid
  // stroke), from the trunnion height the record held before this design.
  p.d1c = (std::sqrt(p.es * p.es - ab * ab) + p.es) / 2 - ka;
  const double xe0 = loco.db - loco.pk - loco.eh, ys0 = ka - p.es;
  const double xc0 = loco.dd1, yc0 = -p.d1c;
  p.cs = std::sqrt((ys0 - yc0) * (ys0 - yc0) + (xc0 - xe0) * (xc0 - xe0));

  // The trunnion stands where the lever's short arm, tilted to give lap + lead, puts E.
  p.ka = piston * std::sqrt(p.eg * p.eg - p.A * p.A) + loco.yg;
  p.fa = p.ka;

  if (!finite(p)) return refused(no_finite_gear);
  return {p, nullptr};
}

void apply_valve_proposal(const ValveProposal& p, data::locodata& loco) {
  loco.lap = p.lap;
  loco.eg = p.eg;
  loco.es = p.es;
  loco.pr = p.pr;
  loco.ao = p.ao;
  loco.d1c = p.d1c;
  loco.cs = p.cs;
  loco.ka = p.ka;
  loco.fa = p.fa;
}

}  // namespace gear
