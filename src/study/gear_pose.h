#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"
#include "gear/pose.h"

namespace study {

// A gear set up as the report sets it up (return crank, link, mid gear and the mid-gear
// pass), ready to be posed at any lift-arm and crank angle. The set's ro must be known.
// Throws SolverError when the gear cannot be assembled.
class PosedGear {
 public:
  explicit PosedGear(const data::locodata& set);

  const data::locodata& set() const { return set_; }
  double mean_valve() const { return mean_valve_; }

  // The gear at one crank angle (-360..360) for a lift-arm angle.
  gear::GearPose pose(double lift_arm_angle, int crank);
  // The same at a crank angle that need not be a whole degree, solved where it falls; the
  // pose's crank is the nearest whole degree.
  gear::GearPose pose_at(double lift_arm_angle, double crank);

 private:
  data::locodata set_;
  gear::GearState g_;
  double mean_valve_ = 0;
  bool arm_placed_ = false;
  double placed_angle_ = 0;
  double maxdie_ = 0;
};

}  // namespace study
