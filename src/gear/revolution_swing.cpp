#include "gear/revolution_swing.h"

#include <cmath>

#include "gear/angles.h"
#include "numerics/solvers.h"

namespace gear {

namespace {

struct Point {
  double x, y;
};

// R: pr from the trunnion P and `reach` from `centre`, below P.
Point link_foot(const data::locodata& set, Point p, Point centre, double reach) {
  Point r;
  numerics::seeker(1, p.x, p.y, set.pr, centre.x, centre.y, reach, &r.x, &r.y);
  return r;
}

// Angle at P from P->R2 to P->R, anticlockwise positive, in degrees.
double turn_about(Point p, Point r2, Point r) {
  double ux = r2.x - p.x, uy = r2.y - p.y;
  double vx = r.x - p.x, vy = r.y - p.y;
  return degrees(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
}

}  // namespace

// The mid position R2 is where the return crank stands at right angles to A-R
// (|AR| = sqrt(ro^2 - ao^2)); O = (db - ao cos(theta - b), -ao sin(theta - b)).
// Of the two extreme turns of the link, the one whose foot lies further forward (smaller x)
// is the front swing.
RevolutionSwing revolution_swing(const data::locodata& set, double b) {
  Point p{set.db - set.pk, set.ka};
  Point a{set.db, 0};
  Point r2 = link_foot(set, p, a, std::sqrt(set.ro * set.ro - set.ao * set.ao));

  double lowest = 0, highest = 0;
  Point r_lowest = r2, r_highest = r2;
  for (int crank = 0; crank < 360; ++crank) {
    double psi = radians(crank - b);
    Point o{set.db - set.ao * std::cos(psi), -set.ao * std::sin(psi)};
    Point r = link_foot(set, p, o, set.ro);
    double turn = turn_about(p, r2, r);
    if (!std::isfinite(turn)) return {turn, turn};
    if (turn < lowest) {
      lowest = turn;
      r_lowest = r;
    }
    if (turn > highest) {
      highest = turn;
      r_highest = r;
    }
  }
  bool lowest_is_front = r_lowest.x < r_highest.x;
  return lowest_is_front ? RevolutionSwing{-lowest, highest} : RevolutionSwing{highest, -lowest};
}

}  // namespace gear
