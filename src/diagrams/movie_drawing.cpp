#include "diagrams/movie_drawing.h"

#include <cmath>
#include <initializer_list>

#include "gear/angles.h"
#include "platform/palette.h"

namespace diagrams {

namespace {

using gear::Point;
using Kind = PenStep::Kind;

// Records the primitives of one frame, each in the colour and style given last.
class Recorder {
 public:
  explicit Recorder(MovieDrawing& drawing) : drawing_(drawing) {}

  void style(int colour, bool dashed) {
    colour_ = colour;
    dashed_ = dashed;
  }
  void path(MoviePart part, bool on_gear, Point start, std::initializer_list<PenStep> steps) {
    MoviePrimitive& p = add(MoviePrimitive::Kind::path, part, on_gear, start);
    p.first_step = drawing_.steps.size();
    p.step_count = steps.size();
    drawing_.steps.insert(drawing_.steps.end(), steps);
  }
  void arc(MoviePart part, Point centre, double radius, double from, double to) {
    MoviePrimitive& p = add(MoviePrimitive::Kind::arc, part, true, centre);
    p.radius = radius;
    p.from = from;
    p.to = to;
  }
  void circle(MoviePart part, Point centre, double pixels) {
    add(MoviePrimitive::Kind::circle, part, true, centre).radius = pixels;
  }

 private:
  MoviePrimitive& add(MoviePrimitive::Kind kind, MoviePart part, bool on_gear, Point start) {
    return drawing_.primitives.emplace_back(
        MoviePrimitive{kind, part, on_gear, colour_, dashed_, start});
  }

  MovieDrawing& drawing_;
  int colour_ = platform::blue;
  bool dashed_ = false;
};

PenStep to(Point p) { return {Kind::line_to, p}; }
PenStep by(double dx, double dy) { return {Kind::line_by, {dx, dy}}; }
PenStep skip(double dx, double dy) { return {Kind::move_by, {dx, dy}}; }

// Row 403, broken by two ports 30 columns wide whose walls run down to row 420, symmetric
// about column 320.
void port_face(Recorder& r, const data::locodata& d) {
  bool piston = d.piston == 1;
  r.path(MoviePart::port_face, false, {piston ? 80.0 : 140.0, 403},
         {by(90, 0), by(0, 17), skip(30, 0), by(0, -17), by(piston ? 240 : 120, 0), by(0, 17),
          skip(30, 0), by(0, -17), by(90, 0)});
}

// The valve line at spindle height, 15 pixels beyond lap + pw either side of posn_g; the
// trunnion mark 30 pixels long centred on P.
void guide_lines(Recorder& r, const data::locodata& d, const MovieScale& m, Point P) {
  r.path(MoviePart::line_of_stroke, false, {20, stroke_row}, {to({620, stroke_row})});
  if (!gear_drawable(m)) return;
  r.path(MoviePart::valve_line, false,
         {(m.offset + m.posn_g - d.lap - d.pw) * m.scale - 15, stroke_row - d.yg * m.scale},
         {by(2 * (d.lap + d.pw) * m.scale + 30, 0)});
  Point p = on_screen(m, P);
  r.path(MoviePart::trunnion_mark, false, {p.x - 15, p.y}, {by(30, 0)});
}

// Without a real beta (too small a lap for the gear) the link has no slot drawn and its tail
// runs to the point of the arc on the line Z-P.
void gear_lines(Recorder& r, const data::locodata& d, const MovieScale& m,
                const gear::GearPose& p) {
  double alpha = gear::slot_direction(p.Z, p.P);
  bool link_arc = std::isfinite(m.beta);
  double beta = link_arc ? m.beta : 0;
  if (link_arc) r.arc(MoviePart::link_slot, p.Z, d.eh, alpha - beta, alpha + beta);
  double theta = gear::radians(alpha - beta);
  r.path(MoviePart::connecting_rod, true, p.D, {to(p.B)});
  r.path(MoviePart::crank, true, p.B, {to(p.A)});
  r.path(MoviePart::return_crank, true, p.A, {to(p.O)});
  r.path(MoviePart::eccentric_rod, true, p.O, {to(p.R)});
  r.path(MoviePart::link, true, p.R, {{Kind::line_to_rim, p.Z, d.eh, theta}});
  r.path(MoviePart::lift_arm, true, p.Q, {to(p.T)});
  r.path(MoviePart::radius_rod, true, p.J, {to(p.E)});
  r.path(MoviePart::combination_lever, true, p.E, {to(p.G), to(p.S)});
  r.path(MoviePart::union_link, true, p.S, {to(p.C)});
  r.path(MoviePart::crosshead_arm, true, p.C, {by(0, d.d1c), by(-d.dd1, 0)});
  r.circle(MoviePart::pin_G, p.G, 2);
  r.circle(MoviePart::pin_D, p.D, 2);
  r.circle(MoviePart::pin_H, p.H, 2);
}

// A spool centred on column 320 + v s: heads (W + L) s wide, outer edges 5W and inner edges
// 4W - L from the centre, joined by a neck between rows 360 and 380.
void piston_valve(Recorder& r, double v, double s, double W, double L) {
  r.path(MoviePart::valve, false, {(v + 4 * W - L) * s + 320, 400},
         {by(0, -20), by(-(8 * W - 2 * L) * s, 0), by(0, 20), by(-(W + L) * s, 0), by(0, -60),
          by((W + L) * s, 0), by(0, 20), by((8 * W - 2 * L) * s, 0), by(0, -20), by((W + L) * s, 0),
          by(0, 60), by(-(W + L) * s, 0)});
}

// A D valve centred on column 320 - v s, faces 3W + L from its centre, with an exhaust
// cavity 4W wide and 20 rows deep under it.
void slide_valve(Recorder& r, double v, double s, double W, double L) {
  r.path(MoviePart::valve, false, {320 - (v + 3 * W + L) * s, 400},
         {by(0, -50), by((6 * W + 2 * L) * s, 0), by(0, 50), by(-(W + L) * s, 0), by(0, -20),
          by(-4 * W * s, 0), by(0, 20), by(-(W + L) * s, 0)});
}

}  // namespace

const MoviePrimitive* MovieDrawing::find(MoviePart part) const {
  for (const MoviePrimitive& p : primitives)
    if (p.part == part) return &p;
  return nullptr;
}

std::vector<gear::Point> MovieDrawing::gear_points(const MoviePrimitive& path) const {
  std::vector<Point> points{path.start};
  for (const PenStep& step : steps_of(path)) {
    Point at = points.back();
    switch (step.kind) {
      case Kind::line_to:
        at = step.point;
        break;
      case Kind::line_by:
      case Kind::move_by:
        at = {at.x + step.point.x, at.y + step.point.y};
        break;
      case Kind::line_to_rim:
        at = {step.point.x + step.radius * std::cos(step.angle),
              step.point.y + step.radius * std::sin(step.angle)};
        break;
    }
    points.push_back(at);
  }
  return points;
}

std::vector<gear::Point> MovieDrawing::screen_points(const MoviePrimitive& path,
                                                     const MovieScale& m) const {
  std::vector<Point> points = gear_points(path);
  if (!path.on_gear) return points;
  std::span<const PenStep> pen = steps_of(path);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const PenStep* step = k > 0 ? &pen[k - 1] : nullptr;
    points[k] = step && step->kind == Kind::line_to_rim
                    ? on_screen(m, step->point, step->radius, step->angle)
                    : on_screen(m, points[k]);
  }
  return points;
}

MovieDrawing describe_movie(const data::locodata& set, const MovieScale& m,
                            const gear::GearPose& pose) {
  MovieDrawing drawing;
  drawing.primitives.reserve(20);
  drawing.steps.reserve(40);
  Recorder r(drawing);
  port_face(r, set);
  r.style(platform::red, true);
  guide_lines(r, set, m, pose.P);
  r.style(platform::blue, false);
  gear_lines(r, set, m, pose);
  // With a zero port width there is no valve scale, and no valve is drawn.
  if (std::isfinite(m.scale2)) {
    if (set.piston == 1)
      piston_valve(r, pose.valve_travel, m.scale2, set.pw, set.lap);
    else
      slide_valve(r, pose.valve_travel, m.scale2, set.pw, set.lap);
  }
  return drawing;
}

double valve_shift(const data::locodata& set, const MovieScale& m, double valve_travel) {
  double sense = set.piston == 1 ? 1 : -1;
  return sense * valve_travel * m.scale2;
}

}  // namespace diagrams
