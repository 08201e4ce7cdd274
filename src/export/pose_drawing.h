#pragma once
#include "export/dxf_writer.h"
#include "gear/pose.h"

namespace exports {

// The radius of the circles drawn for the pins: a twentieth of the crank radius ab.
double pin_radius(const data::locodata& set);

// The gear at one pose as a CAD drawing, the moving picture's gear in the gear's own frame:
// every rod a line on a layer of its own name, the pins as circles on layer PINS, the link
// slot as an arc on LINK_SLOT (none when the set gives the slot no half angle, as the
// picture draws none) and the line of stroke on LINE_OF_STROKE. Lines of no length (a
// crosshead arm that is not there) are left out.
DxfDrawing pose_drawing(const data::locodata& set, const gear::GearPose& pose);

}  // namespace exports
