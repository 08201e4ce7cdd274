#pragma once
#include <vector>

#include "export/dxf_writer.h"
#include "study/gear_pose.h"

namespace exports {

// The CAD drawing of `gear` at one lift-arm angle: a pose at each of `cranks` (in the order
// given, solved where each falls), and with `envelope` the motion's envelope from a
// revolution by `step` crank degrees (a divisor of 360), turned the way the gear runs at
// that angle. Throws SolverError from the gear.
DxfDrawing gear_drawing_of(study::PosedGear& gear, double lift_arm_angle,
                           const std::vector<double>& cranks, bool envelope, int step);

}  // namespace exports
