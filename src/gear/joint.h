#pragma once

namespace gear {

// The joints in the order calculate places them at a crank angle (none: the set as a whole,
// its setup or its eccentric rod).
enum class Joint {
  none,
  crosshead_D,
  link_foot_R,
  slot_centre_Z,
  lever_foot_S,
  die_H,
  valve_G,
  lift_arm_T
};

}  // namespace gear
