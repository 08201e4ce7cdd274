#pragma once
#include "export/dxf_writer.h"
#include "study/gear_pose.h"

namespace exports {

// The radius of the circles drawn for the pins: a twentieth of the crank radius ab.
double pin_radius(const data::locodata& set);

// The gear at one pose as a CAD drawing: every rod a line on a layer of its own name, the
// pins as circles on layer PINS, the link slot as an arc on LINK_SLOT and the line of stroke
// on LINE_OF_STROKE. `slot_half_angle` (degrees) is the half span of the slot either side of
// the trunnion, as the moving picture draws it; when the lap gives none (NaN), no slot, as
// the picture draws none.
// Lines of no length (a crosshead arm that is not there) are left out.
DxfDrawing pose_drawing(const data::locodata& set, const study::GearPose& pose,
                        double slot_half_angle);

}  // namespace exports
