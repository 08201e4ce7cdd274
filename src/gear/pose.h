#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"

namespace gear {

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

// The distance from E to the radius rod's tail J: the rod runs on past the die as far as the
// weighshaft Q stands behind the trunnion P.
double radius_rod_tail(const data::locodata& set);

// The pose that the gear state `g` holds right after calculate returned `xg` for `crank`.
GearPose pose_of(const data::locodata& set, const GearState& g, double lift_arm_angle, int crank,
                 double xg, double mean_valve);

// The direction of the trunnion P from the slot's centre Z, in degrees: the one-argument
// arctangent of the slope, so within (-90, 90) (+-90 with P straight above or below Z).
// The link of a usual gear stands behind Z, where this is the true direction.
double slot_direction(Point Z, Point P);

// Half the angle, in degrees, that the link's slot spans about Z either side of P: room for
// the die to swing the valve through a half travel of 2 lap, with a fifth to spare. NaN when
// the set gives none (the lever alone swings the valve more than 2 lap, or the die would have
// to go further from P than eh).
double slot_half_angle(const data::locodata& set);

}  // namespace gear
