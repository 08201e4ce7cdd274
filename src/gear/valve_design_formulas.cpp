#include "gear/valve_design_formulas.h"

#include <cmath>
#include <initializer_list>

#include "gear/angles.h"

namespace gear {

namespace {

// The lean of the combination lever from upright at either dead centre, when eg is to be
// computed. There the link stands at mid position, so only the lever moves the valve: the
// crosshead puts S ab off the vertical through E, and G, eg from E, lies lap + lead off it,
//   sin(lean) = ab / es = (lap + lead) / eg.
// 25° is the designer's proportion, not a result: a steeper lean gives a shorter lever, but
// its ends then rise and fall further as it swings, which the radius rod and the union
// link must take up.
constexpr double lever_angle = radians(25);

// The link's tail pr against the die's distance u from the trunnion P in full gear, a
// designer's proportion like the lever's lean: the die in full gear works at 1/2.5 of the
// tail's length from P, and the return crank's throw ao is 2.5 times the die's half travel.
constexpr double tail_to_full_gear_die = 2.5;

constexpr const char* no_finite_gear = "no finite proportions follow from these requirements";

bool finite(const ValveProposal& p) {
  for (double v : {p.A, p.B, p.lap, p.eg, p.es, p.pr, p.ao, p.d1c, p.cs, p.ka, p.fa})
    if (!std::isfinite(v)) return false;
  return true;
}

ValveDesignResult refused(const char* why) { return {ValveProposal{}, why}; }

// A = -(lap + lead). The valve moves as v(θ) = X cos θ + b sin θ at crank θ from dead
// centre, with X = lap + lead and b = -B (see propose_valve_gear); the piston, as if the
// connecting rod were infinitely long, stands at (1 - cos θ)/2 of its stroke, so
// sin²(θc/2) = c at cut-off. With w = W - lead:
//   greatest opening  X² + b² = (lap + W)² = (X + w)²   so  b² = w (w + 2X)
//   cut-off           X cos θc + b sin θc = lap = X - lead
// With cos θc = 1 - 2c and sin θc = 2 sqrt(c(1 - c)), the cut-off squared is
//   4c(1 - c) w (w + 2X) = (2cX - lead)²,
// a quadratic in X whose discriminant reduces to 64 c² (1 - c) w W. Its roots are
//   X = ((1 - c) w + lead/2 ± W s) / c,  s = sqrt((1 - lead/W)(1 - c)).
// At the + root the valve closes the port at θc, which is the cut-off; at the - root it
// would be opening it there. The expression below is the + root rearranged.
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

  // b² = w (w + 2X) from the greatest opening, with w + 2X = (sqrt W + sqrt((1 - c) w))² / c
  // for the X of lap_plus_lead, so b = sqrt(w/c) (sqrt W + sqrt((1 - c) w)), the link's
  // half travel at the valve in full gear.
  p.B = -(std::sqrt(1 / c - 1) * (W - lead) + W * std::sqrt((1 - lead / W) / c));

  // A half swing of a whole number of turns leaves the link still.
  if (std::fmod(be, 360) == 0)
    return refused("the link swing must not be 0 or a whole number of turns");
  // At the link's ends of swing the crosshead is near mid stroke, so the lever turns about
  // S: E must travel es/|SG| of the valve's b, with |SG| = es - piston eg. The link swings
  // be/2 either side about P, moving the die at u from P by u sin(be/2) = t and the foot R,
  // pr below P, by pr sin(be/2), which is the return crank's throw ao.
  const double half_swing = std::sin(radians(be / 2));
  const double t = -p.B * p.es / (p.es - piston * p.eg);  // half travel at the radius rod pin E
  const double u = t / half_swing;                        // trunnion P to die H in full gear
  p.pr = tail_to_full_gear_die * u;
  p.ao = half_swing * p.pr;

  // Crosshead arm drop: C at the mean height of S over the stroke, so the union link rises
  // and falls alike about the level. With E at the trunnion's height ka, S stands es below
  // it with the lever upright (mid stroke) and sqrt(es² - ab²) below it leaning at the dead
  // centres. The union link then reaches from C, the crosshead at mid stroke, to S upright
  // under E, E eh in front of P with the radius rod level. ka is the height the record held
  // before this design, and cancels out of cs.
  p.d1c = (std::sqrt(p.es * p.es - ab * ab) + p.es) / 2 - ka;
  const double xe0 = loco.db - loco.pk - loco.eh, ys0 = ka - p.es;
  const double xc0 = loco.dd1, yc0 = -p.d1c;
  p.cs = std::sqrt((ys0 - yc0) * (ys0 - yc0) + (xc0 - xe0) * (xc0 - xe0));

  // The trunnion at the height of E at the dead centres (the lever leaning, its short arm
  // lap + lead off upright), so the radius rod lies level in mid gear; the weighshaft at
  // the same height.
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
