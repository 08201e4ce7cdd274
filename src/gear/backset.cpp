#include <cmath>
#include <cstdio>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/mid_gear.h"
#include "input/input.h"
#include "numerics/pi.h"
#include "numerics/solvers.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace {

constexpr const char* total_swing_line = "to equalise total swing of expansion link     1";
constexpr const char* half_stroke_line = "to equalise swing at half stroke              2";
constexpr const char* proceed_line = "any key to proceed";

struct Point {
  double x, y;
};

double distance(Point a, Point b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

Point trunnion() { return {x->db - x->pk, x->ka}; }

// Link foot R: pr from the trunnion P and `reach` from `centre`, below P.
Point link_foot(Point centre, double reach) {
  Point p = trunnion(), r;
  seeker(1, p.x, p.y, x->pr, centre.x, centre.y, reach, &r.x, &r.y);
  return r;
}

// R at mid position: the return crank at right angles to A-R, so |AR| = sqrt(ro^2 - ao^2).
Point mid_link_foot(double ro) { return link_foot({x->db, 0}, std::sqrt(ro * ro - x->ao * x->ao)); }

// Swing of the link either side of R2, in degrees, from the chord |R R2| on the circle pr.
double swing(Point r, Point r2) { return 2 * std::asin(distance(r, r2) / (2 * x->pr)) * 180 / pi; }

// Which criterion balances the link's swing: 1 equal total swing, 2 equal swing at half
// stroke. On the lower panel of the graphics screen when it is open, on the text console
// before it is.
int ask_criterion() {
  if (host().graphics_open()) {
    outtext(total_swing_line);
    outtextxy(0, 15, half_stroke_line);
  } else {
    std::printf("%s\n%s\n", total_swing_line, half_stroke_line);
  }
  return choose("12");
}

void report_swing(double front, double back) {
  char line[81];
  std::snprintf(line, sizeof line, "front swing=%8.1f     backswing=%8.1f", front, back);
  if (host().graphics_open()) {
    outtextxy(0, 30, line);
    outtextxy(0, 45, proceed_line);
  } else {
    std::printf("%s\n%s\n", line, proceed_line);
  }
  wait_for_key();
}

}  // namespace

// Equal total swing: R1 with the return crank pointing at R (|AR| = ro + ao), R3 pointing
// away (|AR| = ro - ao); the chords R1R2 and R3R2 balance at the root.
double errt(double ro) {
  Point a{x->db, 0};
  Point r1 = link_foot(a, x->ao + ro);
  Point r2 = mid_link_foot(ro);
  Point r3 = link_foot(a, ro - x->ao);
  return distance(r1, r2) - distance(r3, r2);
}

// Equal swing at half stroke: the crank omega from either dead centre (cos omega =
// ab / 2db), the return crank a right angle from it and turned by the elevation alpha of
// A->R2; R1 and R3 are the link feet for those two return crank positions.
double errn(double ro) {
  double omega = std::atan(2 * std::sqrt(x->db * x->db - x->ab * x->ab / 4) / x->ab);
  Point r2 = mid_link_foot(ro);
  double alpha = std::atan(r2.y / (x->db - r2.x));
  double phi1 = omega - x->piston * pi / 2 - alpha;
  double phi3 = -omega - x->piston * pi / 2 - alpha;
  Point o1{x->db - x->ao * std::cos(phi1), x->ao * std::sin(phi1)};
  Point o3{x->db - x->ao * std::cos(phi3), x->ao * std::sin(phi3)};
  Point r1 = link_foot(o1, ro);
  Point r3 = link_foot(o3, ro);
  return distance(r1, r2) - distance(r3, r2);
}

// At both dead centres the return crank stands at right angles to A-R (link at mid
// position, R = R2) and the slot's centre Z coincides with the mid-gear E: that fixes zr
// as |R2 E| and b as a right angle corrected by the elevation of A->R2.
// The eccentric rod length that balances the link's swing by criterion 1 (equal total
// swing) or 2 (equal swing at half stroke), bracketed about the distance from A to P.
double eccentric_rod_length(int criterion) {
  double ap = std::sqrt(x->ka * x->ka + x->pk * x->pk);
  double guess1 = (ap - x->pr + x->ao) * 1.05;
  double guess2 = (x->pr + ap - x->ao) * 0.95;
  return rtbis(criterion == 1 ? errt : errn, guess1, guess2, 0.001);
}

void backset(GearState& g) {
  bool computed = false;
  if (x->ro == 0) {
    x->ro = eccentric_rod_length(ask_criterion() == '1' ? 1 : 2);
    computed = true;
  }

  double ar = std::sqrt(x->ro * x->ro - x->ao * x->ao);
  MidGearE e = mid_gear_e();
  Point r2 = link_foot({x->db, 0}, ar);
  g.zr = std::sqrt((e.ye - r2.y) * (e.ye - r2.y) + (e.xe - r2.x) * (e.xe - r2.x));
  g.b = x->piston * 90 + std::asin(r2.y / ar) * 57.29577951308232;

  if (computed) {
    Point r1 = link_foot({x->db, 0}, x->ro + x->ao);
    Point r3 = link_foot({x->db, 0}, x->ro - x->ao);
    report_swing(swing(r1, r2), swing(r3, r2));
  }
}
