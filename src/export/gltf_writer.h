#pragma once
#include <ostream>
#include <vector>

#include "data/unit.h"
#include "study/gear_pose.h"

namespace exports {

// The most lift-arm angles one glTF file animates: each is a revolution of keys in memory.
inline constexpr std::size_t most_gltf_notches = 12;

// What a glTF file of the gear holds and how it is written.
struct GltfRequest {
  std::vector<double> angles;  // one animation each
  int step = 1;                // crank degrees between keys, a divisor of 360
  double seconds_per_turn = 4;
  data::Unit unit = data::Unit::inches;  // the set's; the file is in metres
  bool binary = true;                    // .glb; else .gltf text with the buffer inside
};

// Metres in one of the set's units.
double metres_per_unit(data::Unit unit);

// The gear as glTF 2.0: one node per rigid part (named as its layer of the CAD drawing), flat
// under a root node GEAR, each a box sized from the set with a material of the picture's
// palette. +Y is up, +X the gear's forward direction (from the axle towards the cylinder),
// +Z to the engine's right, so the side the picture draws is seen from -Z; the origin is the
// driving axle A, each part's origin the joint it turns about. One animation a lift-arm angle
// ("lift arm 15"), of one revolution keyed every `step` degrees, whose last key meets its
// first, with a translation and a rotation channel for every part. Throws SolverError from the
// gear and std::runtime_error when the file cannot be made.
void write_gltf(std::ostream& out, study::PosedGear& gear, const GltfRequest& request);

// A part of the glTF file: its name, the joint it turns about, and the two joints its local
// +X points from and to (null: the part only slides, its axes the root's).
struct GltfPart {
  const char* name;
  gear::Point gear::GearPose::*origin;
  gear::Point gear::GearPose::*from;
  gear::Point gear::GearPose::*to;
};
extern const std::vector<GltfPart> gltf_parts;

// The rotation about +Z, in radians, that turns a part's local +X along the gear's direction
// from `from` to `to`: the direction alpha in the gear's frame is pi - alpha in glTF's.
double gltf_turn(gear::Point from, gear::Point to);

}  // namespace exports
