#include <cmath>
#include <numbers>

#include "data/locodata.h"
#include "gear/angles.h"
#include "gear/gear.h"
#include "gear/mid_gear.h"
#include "gear/set_size.h"
#include "numerics/solvers.h"

namespace gear {

namespace {

struct Point {
  double x, y;
};

double distance(Point a, Point b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

Point trunnion(const data::locodata& d) { return {d.db - d.pk, d.ka}; }

// Link foot R: pr from the trunnion P and `reach` from `centre`, below P.
Point link_foot(const data::locodata& d, Point centre, double reach) {
  Point p = trunnion(d), r;
  numerics::seeker(1, p.x, p.y, d.pr, centre.x, centre.y, reach, &r.x, &r.y);
  return r;
}

// R at mid position: the return crank at right angles to A-R, so |AR| = sqrt(ro^2 - ao^2).
Point mid_link_foot(const data::locodata& d, double ro) {
  return link_foot(d, {d.db, 0}, std::sqrt(ro * ro - d.ao * d.ao));
}

// Swing of the link either side of R2, in degrees, from the chord |R R2| on the circle pr.
double swing(const data::locodata& d, Point r, Point r2) {
  return 2 * degrees(std::asin(distance(r, r2) / (2 * d.pr)));
}

}  // namespace

// Equal total swing: R1 with the return crank pointing at R (|AR| = ro + ao), R3 pointing
// away (|AR| = ro - ao); the chords R1R2 and R3R2 balance at the root.
double errt(const data::locodata& d, double ro) {
  Point a{d.db, 0};
  Point r1 = link_foot(d, a, d.ao + ro);
  Point r2 = mid_link_foot(d, ro);
  Point r3 = link_foot(d, a, ro - d.ao);
  return distance(r1, r2) - distance(r3, r2);
}

// Equal swing at half stroke: the crank omega from either dead centre (cos omega =
// ab / 2db), the return crank a right angle from it and turned by the elevation alpha of
// A->R2; R1 and R3 are the link feet for those two return crank positions.
double errn(const data::locodata& d, double ro) {
  double omega = std::atan(2 * std::sqrt(d.db * d.db - d.ab * d.ab / 4) / d.ab);
  Point r2 = mid_link_foot(d, ro);
  double alpha = std::atan(r2.y / (d.db - r2.x));
  double phi1 = omega - d.piston * std::numbers::pi / 2 - alpha;
  double phi3 = -omega - d.piston * std::numbers::pi / 2 - alpha;
  Point o1{d.db - d.ao * std::cos(phi1), d.ao * std::sin(phi1)};
  Point o3{d.db - d.ao * std::cos(phi3), d.ao * std::sin(phi3)};
  Point r1 = link_foot(d, o1, ro);
  Point r3 = link_foot(d, o3, ro);
  return distance(r1, r2) - distance(r3, r2);
}

// The eccentric rod length that balances the link's swing by the criterion (equal total
// swing, or equal swing at half stroke). R stays within pr of P, so |AR| lies between
// ap - pr and ap + pr: R3 (|AR| = ro - ao) can be reached only for ro >= ap - pr + ao, R1
// (|AR| = ro + ao) only for ro <= ap + pr - ao. The bracket is that range with each end
// taken 5 % inside it, where the circles of R1 and R3 still cross instead of just touching.
double eccentric_rod_length(const data::locodata& d, RoCriterion criterion) {
  double ap = std::sqrt(d.ka * d.ka + d.pk * d.pk);
  double guess1 = (ap - d.pr + d.ao) * 1.05;
  double guess2 = (d.pr + ap - d.ao) * 0.95;
  auto residual = [&d, criterion](double ro) {
    return criterion == RoCriterion::total ? errt(d, ro) : errn(d, ro);
  };
  return numerics::rtbis(residual, guess1, guess2, 0.001 * set_size(d));
}

// At both dead centres the return crank stands at right angles to A-R (link at mid
// position, R = R2) and the slot's centre Z coincides with the mid-gear E: that fixes zr
// as |R2 E| and b as a right angle corrected by the elevation of A->R2.
void backset(const data::locodata& d, GearState& g) {
  double ar = std::sqrt(d.ro * d.ro - d.ao * d.ao);
  MidGearE e = mid_gear_e(d);
  Point r2 = link_foot(d, {d.db, 0}, ar);
  g.zr = std::sqrt((e.ye - r2.y) * (e.ye - r2.y) + (e.xe - r2.x) * (e.xe - r2.x));
  g.b = d.piston * 90 + std::asin(r2.y / ar) * degrees_per_radian;
}

// R1 with the return crank towards R, R3 away from it, R2 at mid position.
LinkSwing link_swing(const data::locodata& d) {
  Point r2 = link_foot(d, {d.db, 0}, std::sqrt(d.ro * d.ro - d.ao * d.ao));
  Point r1 = link_foot(d, {d.db, 0}, d.ro + d.ao);
  Point r3 = link_foot(d, {d.db, 0}, d.ro - d.ao);
  return {swing(d, r1, r2), swing(d, r3, r2)};
}

}  // namespace gear
