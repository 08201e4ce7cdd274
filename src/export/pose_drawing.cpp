#include "export/pose_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// The line of stroke spans the picture's width in the gear's frame, -(2 ab + cs) to db + 2 ab;
// every pin of the pose is a circle.
DxfDrawing pose_drawing(const data::locodata& set, const gear::GearPose& pose) {
  diagrams::MovieScale m;
  diagrams::movie_setup(set, m);
  diagrams::MovieDrawing picture = diagrams::describe_movie(set, m, pose);

  DxfDrawing drawing;
  for (const Layer& layer : layers) drawing.add_layer(layer.name, layer.colour);
  drawing.line("LINE_OF_STROKE", -(2 * set.ab + set.cs), 0, set.db + 2 * set.ab, 0);
  for (const Layer& layer : layers)
    if (layer.part) part(drawing, layer, picture);
  for (Point pin : {pose.A, pose.B, pose.D, pose.C, pose.O, pose.R, pose.P, pose.H, pose.Q, pose.T,
                    pose.E, pose.S, pose.G})
    drawing.circle("PINS", pin.x, pin.y, pin_radius(set));
  return drawing;
}

}  // namespace exports
