#include "study/gear_pose.h"

#include <cmath>
#include <numbers>

#include "gear/gear.h"
#include "gear/set_up.h"

namespace study {

namespace {

double direction(Point from, Point to) {
  return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
}

}  // namespace

double radius_rod_tail(const data::locodata& set) { return set.eh + set.pk - set.qf; }

// J on the line from E through the die H, radius_rod_tail from E.
GearPose pose_of(const data::locodata& set, const gear::GearState& g, double lift_arm_angle,
                 int crank, double xg, double mean_valve) {
  GearPose p;
  p.lift_arm_angle = lift_arm_angle;
  p.crank = crank;
  double xd = g.xc - set.dd1;
  p.A = {set.db, 0};
  p.B = {g.xb, g.yb};
  p.D = {xd, 0};
  p.D1 = {g.xc, 0};
  p.C = {g.xc, -set.d1c};
  p.O = {g.xo, g.yo};
  p.R = {g.xr, g.yr};
  p.P = {g.xp, g.yp};
  p.Z = {g.xz, g.yz};
  p.H = {g.xh, g.yh};
  p.Q = {g.xq, g.yq};
  p.T = {g.xt, g.yt};
  p.E = {g.xe, g.ye};
  double ej = radius_rod_tail(set);
  p.J = {g.xe + (g.xh - g.xe) * ej / set.eh, g.ye - (g.ye - g.yh) * ej / set.eh};
  p.S = {g.xs, g.ys};
  p.G = {xg, set.yg};
  p.valve_travel = xg - mean_valve;
  p.connecting_rod = direction(p.D, p.B);
  p.eccentric_rod = direction(p.R, p.O);
  p.link = direction(p.R, p.P);
  p.radius_rod = direction(p.E, p.H);
  p.combination_lever = direction(p.S, p.E);
  return p;
}

PosedGear::PosedGear(const data::locodata& set) : set_(set) {
  gear::GearSetUp gear = gear::set_up(set_, std::nullopt);
  if (gear.stop && gear.stop->step != gear::SetUpStep::swing) throw gear.stop->error();
  g_ = gear.state;
  mean_valve_ = gear.mean_valve;
  movie_setup(set_, movie_scale_);
}

// T is placed, for the lift-arm angle, only by a call at crank 0.
GearPose PosedGear::pose(double lift_arm_angle, int crank) {
  if (!arm_placed_ || placed_angle_ != lift_arm_angle) {
    calculate(set_, g_, 1, lift_arm_angle, 0, &maxdie_);
    arm_placed_ = true;
    placed_angle_ = lift_arm_angle;
  }
  double xg = calculate(set_, g_, 1, lift_arm_angle, crank, &maxdie_);
  return pose_of(set_, g_, lift_arm_angle, crank, xg, mean_valve_);
}

}  // namespace study
