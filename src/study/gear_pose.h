#pragma once
#include "data/locodata.h"
#include "diagrams/movie.h"
#include "gear/gear_state.h"

namespace study {

// Every joint of the gear at one crank angle and lift-arm angle, in the set's unit and the
// gear's own frame: x along the line of stroke, rearwards (from the cylinder towards the
// axle), y upwards; the origin is the middle of the crosshead's travel, on the line of
// stroke, so the axle A stands at (db, 0).
struct Point {
  double x = 0, y = 0;
};

struct GearPose {
  double lift_arm_angle = 0;  // degrees from mid gear, positive forwards
  int crank = 0;              // degrees as the solution runs it: 0..360, or 0..-360 backwards
  Point A, B, D, D1, C, O, R, P, Z, H, Q, T, E, J, S, G;
  double valve_travel = 0;  // x of G less the mid-gear mean, positive rearwards
  // Directions in degrees, anticlockwise from +x, in (-180, 180]; each taken along the rod
  // the way it points in a gear of usual shape (rearwards, or upwards for the link and the
  // lever), so that a revolution does not carry it across the jump at 180.
  double connecting_rod = 0;     // D to B
  double eccentric_rod = 0;      // R to O
  double link = 0;               // R to P
  double radius_rod = 0;         // E to H
  double combination_lever = 0;  // S to E
};

// The joints by their letters, in the order the exports list them.
struct JointField {
  const char* name;
  Point GearPose::*point;
};
inline constexpr JointField pose_joints[] = {
    {"A", &GearPose::A}, {"B", &GearPose::B}, {"D", &GearPose::D}, {"D1", &GearPose::D1},
    {"C", &GearPose::C}, {"O", &GearPose::O}, {"R", &GearPose::R}, {"P", &GearPose::P},
    {"Z", &GearPose::Z}, {"H", &GearPose::H}, {"Q", &GearPose::Q}, {"T", &GearPose::T},
    {"E", &GearPose::E}, {"J", &GearPose::J}, {"S", &GearPose::S}, {"G", &GearPose::G},
};

struct RodField {
  const char* name;
  double GearPose::*angle;
};
inline constexpr RodField pose_rods[] = {
    {"connecting_rod", &GearPose::connecting_rod},
    {"eccentric_rod", &GearPose::eccentric_rod},
    {"link", &GearPose::link},
    {"radius_rod", &GearPose::radius_rod},
    {"combination_lever", &GearPose::combination_lever},
};

// The distance from E to the radius rod's tail J as the moving picture draws the rod: as far
// behind the die as the weighshaft stands behind the trunnion.
double radius_rod_tail(const data::locodata& set);

// The pose that the gear state `g` holds right after calculate returned `xg` for `crank`.
GearPose pose_of(const data::locodata& set, const gear::GearState& g, double lift_arm_angle,
                 int crank, double xg, double mean_valve);

// A gear set up as the report sets it up (return crank, link, mid gear and the mid-gear
// pass), ready to be posed at any lift-arm and crank angle. The set's ro must be known.
// Throws SolverError when the gear cannot be assembled.
class PosedGear {
 public:
  explicit PosedGear(const data::locodata& set);

  const data::locodata& set() const { return set_; }
  double mean_valve() const { return mean_valve_; }
  // The moving picture's scales and the link arc it draws, for this set.
  const diagrams::MovieScale& movie_scale() const { return movie_scale_; }

  // The gear at one crank angle (-360..360) for a lift-arm angle.
  GearPose pose(double lift_arm_angle, int crank);

 private:
  data::locodata set_;
  gear::GearState g_;
  double mean_valve_ = 0;
  diagrams::MovieScale movie_scale_;
  bool arm_placed_ = false;
  double placed_angle_ = 0;
  double maxdie_ = 0;
};

}  // namespace study
