#include "export/pose_drawing.h"

#include <cmath>
#include <numbers>

namespace exports {

namespace {

struct LayerColour {
  const char* name;
  int colour;
};

constexpr LayerColour layers[] = {
    {"LINE_OF_STROKE", 1}, {"CRANK", 5},
    {"CONNECTING_ROD", 5}, {"RETURN_CRANK", 3},
    {"ECCENTRIC_ROD", 3},  {"LINK", 6},
    {"LINK_SLOT", 6},      {"LIFT_ARM", 4},
    {"RADIUS_ROD", 4},     {"COMBINATION_LEVER", 2},
    {"UNION_LINK", 2},     {"CROSSHEAD_ARM", 5},
    {"PINS", 7},
};

void rod(DxfDrawing& drawing, const char* layer, study::Point a, study::Point b) {
  if (a.x == b.x && a.y == b.y) return;
  drawing.line(layer, a.x, a.y, b.x, b.y);
}

double distance(study::Point a, study::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double in_one_turn(double degrees) {
  double turned = std::fmod(degrees, 360);
  return turned < 0 ? turned + 360 : turned;
}

}  // namespace

double pin_radius(const data::locodata& set) { return set.ab / 20; }

// The slot is the arc of radius eh about Z through the trunnion P, spanning the half angle
// either side of the direction Z->P; the link's tail runs from R to the slot's lower end.
// With no half angle there is no slot, and the tail runs to the arc's point on the line Z-P.
// The lever runs from its foot S to the farther of E and G: E for piston valves, G for slide
// valves.
DxfDrawing pose_drawing(const data::locodata& set, const study::GearPose& pose,
                        double slot_half_angle) {
  DxfDrawing drawing;
  for (const LayerColour& layer : layers) drawing.add_layer(layer.name, layer.colour);

  bool slot = std::isfinite(slot_half_angle);
  double beta = slot ? slot_half_angle : 0;
  double alpha = std::atan((pose.P.y - pose.Z.y) / (pose.P.x - pose.Z.x)) * 180 / std::numbers::pi;
  double lower = (alpha - beta) * std::numbers::pi / 180;
  study::Point slot_end{pose.Z.x + set.eh * std::cos(lower), pose.Z.y + set.eh * std::sin(lower)};

  drawing.line("LINE_OF_STROKE", -(2 * set.ab + set.cs), 0, set.db + 2 * set.ab, 0);
  rod(drawing, "CRANK", pose.A, pose.B);
  rod(drawing, "CONNECTING_ROD", pose.B, pose.D);
  rod(drawing, "RETURN_CRANK", pose.A, pose.O);
  rod(drawing, "ECCENTRIC_ROD", pose.O, pose.R);
  rod(drawing, "LINK", pose.R, slot_end);
  if (slot)
    drawing.arc("LINK_SLOT", pose.Z.x, pose.Z.y, set.eh, in_one_turn(alpha - beta),
                in_one_turn(alpha + beta));
  rod(drawing, "LIFT_ARM", pose.Q, pose.T);
  rod(drawing, "RADIUS_ROD", pose.J, pose.E);
  study::Point lever_end = distance(pose.S, pose.E) >= distance(pose.S, pose.G) ? pose.E : pose.G;
  rod(drawing, "COMBINATION_LEVER", pose.S, lever_end);
  rod(drawing, "UNION_LINK", pose.C, pose.S);
  rod(drawing, "CROSSHEAD_ARM", pose.D, pose.D1);
  rod(drawing, "CROSSHEAD_ARM", pose.D1, pose.C);

  double radius = pin_radius(set);
  for (study::Point pin : {pose.A, pose.B, pose.D, pose.C, pose.O, pose.R, pose.P, pose.H, pose.Q,
                           pose.T, pose.E, pose.S, pose.G})
    drawing.circle("PINS", pin.x, pin.y, radius);
  return drawing;
}

}  // namespace exports
