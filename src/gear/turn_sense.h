#pragma once

namespace gear {

// The sense in which the crank turns for a lift-arm angle: +1 (crank 0 to 360) in forward
// gear and at mid gear, -1 (0 to -360) for a negative angle, which runs the engine backwards.
inline int turn_sense(double lift_arm_angle) { return lift_arm_angle < 0 ? -1 : 1; }

}  // namespace gear
