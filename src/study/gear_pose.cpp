/*
 * Keeps one gear state, set up once, and solves it again for each pose asked for. Both ways of
 * posing share that state, so the lift arm must be placed before a crank angle is solved.
 */
#include "study/gear_pose.h"

#include <cmath>

#include "gear/gear.h"
#include "gear/set_up.h"

namespace study {

PosedGear::PosedGear(const data::locodata& set) : set_(set) {
  gear::GearSetUp gear = gear::set_up(set_, std::nullopt);
  // A stop at the swing step does not prevent posing; a stop at another step throws.
  if (gear.stop && gear.stop->step != gear::SetUpStep::swing) throw gear.stop->error();
  g_ = gear.state;
  mean_valve_ = gear.mean_valve;
}

// T is placed, for the lift-arm angle, only by a call at crank 0.
gear::GearPose PosedGear::pose(double lift_arm_angle, int crank) {
  // The flag matters for a first request at angle 0, which equals the initial placed_angle_.
  if (!arm_placed_ || placed_angle_ != lift_arm_angle) {
    gear::calculate(set_, g_, 1, lift_arm_angle, 0, &maxdie_);
    arm_placed_ = true;
    placed_angle_ = lift_arm_angle;
  }
  double xg = gear::calculate(set_, g_, 1, lift_arm_angle, crank, &maxdie_);
  return gear::pose_of(set_, g_, lift_arm_angle, crank, xg, mean_valve_);
}

gear::GearPose PosedGear::pose_at(double lift_arm_angle, double crank) {
  int nearest = static_cast<int>(std::lround(crank));
  if (crank == nearest) return pose(lift_arm_angle, nearest);
  pose(lift_arm_angle, 0);  // places T for the lift-arm angle
  double xg = gear::calculate_at(set_, g_, lift_arm_angle, crank, &maxdie_);
  return gear::pose_of(set_, g_, lift_arm_angle, nearest, xg, mean_valve_);
}

}  // namespace study
