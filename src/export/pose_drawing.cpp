#include "export/pose_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "data/shortest_number.h"
#include "diagrams/movie_drawing.h"

namespace exports {

namespace {

using diagrams::MoviePart;
using gear::Point;

// The layers in the order drawn, each with its colour of the CAD palette and the picture's
// part it shows; a reversed part's lines run from the picture's last point to its first.
// The line of stroke (first) and the pins (last) are the drawing's own.
struct Layer {
  const char* name;
  int colour;
  std::optional<MoviePart> part;
  bool reversed = false;
};

constexpr Layer layers[] = {
    {"LINE_OF_STROKE", 1, std::nullopt},
    {"CRANK", 5, MoviePart::crank, true},
    {"CONNECTING_ROD", 5, MoviePart::connecting_rod, true},
    {"RETURN_CRANK", 3, MoviePart::return_crank},
    {"ECCENTRIC_ROD", 3, MoviePart::eccentric_rod},
    {"LINK", 6, MoviePart::link},
    {"LINK_SLOT", 6, MoviePart::link_slot},
    {"LIFT_ARM", 4, MoviePart::lift_arm},
    {"RADIUS_ROD", 4, MoviePart::radius_rod},
    {"COMBINATION_LEVER", 2, MoviePart::combination_lever},
    {"UNION_LINK", 2, MoviePart::union_link, true},
    {"CROSSHEAD_ARM", 5, MoviePart::crosshead_arm, true},
    {"PINS", 7, std::nullopt},
};

void rod(DxfDrawing& drawing, const char* layer, Point a, Point b) {
  if (a.x == b.x && a.y == b.y) return;
  drawing.line(layer, a.x, a.y, b.x, b.y);
}

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double in_one_turn(double degrees) {
  double turned = std::fmod(degrees, 360);
  return turned < 0 ? turned + 360 : turned;
}

// The lever runs from its foot S to the farther of E and G: E for piston valves, G for slide
// valves, where E lies between them.
void lever(DxfDrawing& drawing, const char* layer, const std::vector<Point>& E_G_S) {
  Point E = E_G_S[0], G = E_G_S[1], S = E_G_S[2];
  rod(drawing, layer, S, distance(S, E) >= distance(S, G) ? E : G);
}

void part(DxfDrawing& drawing, const Layer& layer, const diagrams::MovieDrawing& picture) {
  const diagrams::MoviePrimitive* p = picture.find(*layer.part);
  if (!p) return;
  if (p->kind == diagrams::MoviePrimitive::Kind::arc) {
    drawing.arc(layer.name, p->start.x, p->start.y, p->radius, in_one_turn(p->from),
                in_one_turn(p->to));
    return;
  }
  std::vector<Point> points = picture.gear_points(*p);
  if (layer.part == MoviePart::combination_lever) return lever(drawing, layer.name, points);
  if (layer.reversed) std::reverse(points.begin(), points.end());
  for (std::size_t k = 1; k < points.size(); ++k)
    rod(drawing, layer.name, points[k - 1], points[k]);
}

}  // namespace

double pin_radius(const data::locodata& set) { return set.ab / 20; }

std::string pose_block_name(double crank) {
  std::string name = "POSE_CRANK_" + data::shortest(crank == 0 ? 0 : crank);
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

namespace {

constexpr Layer labels{"LABELS", 7, std::nullopt};
constexpr Layer envelope{"ENVELOPE", 8, std::nullopt};
constexpr Layer die_sweep{"DIE_SWEEP", 6, std::nullopt};

struct Pin {
  const char* name;
  Point gear::GearPose::*point;
};
constexpr Pin pins[] = {
    {"A", &gear::GearPose::A}, {"B", &gear::GearPose::B}, {"D", &gear::GearPose::D},
    {"C", &gear::GearPose::C}, {"O", &gear::GearPose::O}, {"R", &gear::GearPose::R},
    {"P", &gear::GearPose::P}, {"H", &gear::GearPose::H}, {"Q", &gear::GearPose::Q},
    {"T", &gear::GearPose::T}, {"E", &gear::GearPose::E}, {"S", &gear::GearPose::S},
    {"G", &gear::GearPose::G}};

// Every rod, the slot and the pins of one pose, each pin labelled by its letter standing a
// pin's radius above and behind it, a pin's diameter high.
void draw_pose(DxfDrawing& drawing, const data::locodata& set, const diagrams::MovieScale& m,
               const gear::GearPose& pose) {
  diagrams::MovieDrawing picture = diagrams::describe_movie(set, m, pose);
  for (const Layer& layer : layers)
    if (layer.part) part(drawing, layer, picture);
  double r = pin_radius(set);
  for (const Pin& pin : pins) {
    Point p = pose.*pin.point;
    drawing.circle("PINS", p.x, p.y, r);
    drawing.text(labels.name, p.x + r, p.y + r, 2 * r, pin.name);
  }
}

// The joints that move over a revolution, by the letter of the poses' columns.
constexpr const char* moving_joints[] = {"B", "D", "D1", "C", "O", "R",
                                         "Z", "H", "E",  "J", "S", "G"};

Point joint_of(const gear::GearPose& pose, const char* name) {
  for (const gear::JointField& joint : gear::pose_joints)
    if (std::string(joint.name) == name) return pose.*joint.point;
  return {};
}

double direction(Point from, Point to) {
  return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
}

// Each moving joint's path as a closed polyline through its place at every pose of the
// revolution (a joint that follows another's path, as C follows D with no crosshead arm, is
// drawn once); and the arc the die sweeps in the slot: its least and greatest angle about Z
// from the trunnion's direction, drawn on the link as it stands at the revolution's first pose.
void draw_envelope(DxfDrawing& drawing, const data::locodata& set,
                   const std::vector<gear::GearPose>& revolution) {
  std::vector<std::vector<Point>> paths;
  for (const char* name : moving_joints) {
    std::vector<Point> path;
    for (const gear::GearPose& pose : revolution) path.push_back(joint_of(pose, name));
    bool drawn = std::any_of(paths.begin(), paths.end(), [&](const std::vector<Point>& other) {
      return std::equal(other.begin(), other.end(), path.begin(),
                        [](Point a, Point b) { return a.x == b.x && a.y == b.y; });
    });
    if (drawn) continue;
    drawing.polyline(envelope.name, path, true);
    paths.push_back(std::move(path));
  }
  double least = 0, greatest = 0;
  for (std::size_t k = 0; k < revolution.size(); ++k) {
    const gear::GearPose& pose = revolution[k];
    double off = std::remainder(direction(pose.Z, pose.H) - direction(pose.Z, pose.P), 360);
    least = k ? std::min(least, off) : off;
    greatest = k ? std::max(greatest, off) : off;
  }
  const gear::GearPose& first = revolution.front();
  double trunnion = direction(first.Z, first.P);
  if (greatest > least)
    drawing.arc(die_sweep.name, first.Z.x, first.Z.y, set.eh, in_one_turn(trunnion + least),
                in_one_turn(trunnion + greatest));
}

}  // namespace

// The line of stroke spans the picture's width in the gear's frame, -(2 ab + cs) to db + 2 ab.
DxfDrawing gear_drawing(const data::locodata& set, const std::vector<CadPose>& poses,
                        const std::vector<gear::GearPose>& revolution) {
  diagrams::MovieScale m;
  diagrams::movie_setup(set, m);

  DxfDrawing drawing;
  for (const Layer& layer : layers) drawing.add_layer(layer.name, layer.colour);
  drawing.add_layer(labels.name, labels.colour);
  drawing.line("LINE_OF_STROKE", -(2 * set.ab + set.cs), 0, set.db + 2 * set.ab, 0);
  if (!revolution.empty()) {
    drawing.add_layer(envelope.name, envelope.colour);
    drawing.add_layer(die_sweep.name, die_sweep.colour);
    draw_envelope(drawing, set, revolution);
  }
  for (const CadPose& pose : poses) {
    drawing.begin_block(pose_block_name(pose.crank), 7);
    draw_pose(drawing, set, m, pose.pose);
    drawing.end_block();
  }
  return drawing;
}

DxfDrawing pose_drawing(const data::locodata& set, const gear::GearPose& pose) {
  return gear_drawing(set, {{static_cast<double>(pose.crank), pose}}, {});
}

}  // namespace exports
