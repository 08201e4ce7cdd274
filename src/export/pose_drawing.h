#pragma once
#include <string>
#include <vector>

#include "export/dxf_writer.h"
#include "gear/pose.h"

namespace exports {

// The radius of the circles drawn for the pins: a twentieth of the crank radius ab.
double pin_radius(const data::locodata& set);

// The block, and the layer it is inserted on, of the pose at `crank`: POSE_CRANK_90,
// POSE_CRANK_-90, POSE_CRANK_45_5 for 45.5.
std::string pose_block_name(double crank);

// A pose of the drawing and the crank angle it was solved at.
struct CadPose {
  double crank;
  gear::GearPose pose;
};

// The gear at several poses of one notch as a CAD drawing, the moving picture's gear in the
// gear's own frame. Each pose is a block of its own (pose_block_name), inserted once, holding
// every rod as a line on a layer of its own name, the pins as circles on PINS with their
// letters on LABELS, and the link slot as an arc on LINK_SLOT (none when the set gives the
// slot no half angle, as the picture draws none); lines of no length (a crosshead arm that
// is not there) are left out. The line of stroke is on LINE_OF_STROKE. With the poses of a
// whole revolution, the motion's envelope too: every moving joint's path as a closed polyline
// on ENVELOPE and the arc the die sweeps in the slot on DIE_SWEEP.
DxfDrawing gear_drawing(const data::locodata& set, const std::vector<CadPose>& poses,
                        const std::vector<gear::GearPose>& revolution);

// One pose, with no envelope.
DxfDrawing pose_drawing(const data::locodata& set, const gear::GearPose& pose);

}  // namespace exports
