#include "page/dimension_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>

#include "data/fields.h"
#include "page/label_placement.h"
#include "study/gear_pose.h"

namespace page {

namespace {

using gear::Point;

constexpr double width = 960;
constexpr double margin_left = 110, margin_right = 120, margin_top = 70;
constexpr double below_gear = 110;    // room for the two dimensions along the line of stroke
constexpr double strip_height = 150;  // the port and the valve's edge
constexpr const char* rod_colour = "#333333";
constexpr const char* dimension_colour = "#1f4e9c";
constexpr double font_size = 13;
constexpr double pin_radius = 3.5;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The drawing's frame: the gear's x as it is (cylinder on the left), its y upwards turned
// into the SVG's downwards, at one scale.
struct Frame {
  double scale = 1, min_x = 0, max_y = 0;
  Point at(Point p) const {
    return {margin_left + (p.x - min_x) * scale, margin_top + (max_y - p.y) * scale};
  }
};

// The places of a label about a point it names, nearest first: beside it on the upper
// right (where a reader looks first), then round it, then further out.
std::vector<Box> places_round(const std::string& text, Point at, double radius) {
  Box b = text_box(text, font_size, 0, 0);
  double w = b.width() / 2, h = b.height() / 2;
  std::vector<Box> places;
  for (double gap : {3.0, 12.0, 24.0}) {
    double r = radius + gap;
    for (Point d : {Point{1, -1}, Point{1, 1}, Point{-1, -1}, Point{-1, 1}, Point{1, 0},
                    Point{-1, 0}, Point{0, -1}, Point{0, 1}}) {
      Point c{at.x + d.x * (r + w), at.y + d.y * (r + h)};
      places.push_back({c.x - w, c.y - h, c.x + w, c.y + h});
    }
  }
  return places;
}

class Drawing {
 public:
  Drawing(std::ostringstream& svg, LabelPlacer& labels) : svg_(svg), labels_(labels) {}

  void line(Point a, Point b, const char* extra = "") {
    labels_.avoid_line(a.x, a.y, b.x, b.y);
    svg_ << "<line x1=\"" << number(a.x) << "\" y1=\"" << number(a.y) << "\" x2=\"" << number(b.x)
         << "\" y2=\"" << number(b.y) << "\"" << extra << "/>\n";
  }

  // Text that stands where it is put, which the labels then keep clear of.
  void fixed_text(Point at, const std::string& words, const char* fill = nullptr) {
    Box b = text_box(words, font_size, 0, at.y);
    labels_.keep_clear({at.x, b.top, at.x + b.width(), b.bottom});
    svg_ << "<text x=\"" << number(at.x) << "\" y=\"" << number(at.y) << "\"";
    if (fill) svg_ << " fill=\"" << fill << "\"";
    svg_ << " stroke=\"none\">" << words << "</text>\n";
  }

  // A label in the first of its places that is free.
  void label(const std::string& words, std::span<const Box> places, const char* fill = nullptr) {
    Box b = labels_.place(places);
    svg_ << "<text x=\"" << number((b.left + b.right) / 2) << "\" y=\""
         << number(baseline_in(b, font_size)) << "\" text-anchor=\"middle\"";
    if (fill) svg_ << " fill=\"" << fill << "\"";
    svg_ << " stroke=\"none\">" << words << "</text>\n";
  }

  void arrow_head(Point tip, Point from) {
    double dx = tip.x - from.x, dy = tip.y - from.y, length = std::hypot(dx, dy);
    if (length == 0) return;
    dx /= length;
    dy /= length;
    Point back{tip.x - 8 * dx, tip.y - 8 * dy};
    svg_ << "<polygon stroke=\"none\" points=\"" << number(tip.x) << "," << number(tip.y) << " "
         << number(back.x - 3 * dy) << "," << number(back.y + 3 * dx) << " "
         << number(back.x + 3 * dy) << "," << number(back.y - 3 * dx) << "\"/>\n";
  }

  // A dimension between the drawing's points `a` and `b`, its line set off from them by
  // `offset` pixels to the left of the way from a to b, with extension lines back to them.
  // A length the drawing shows as no distance is marked at its place with a ring.
  void dimension(const char* name, Point a, Point b, double offset) {
    open(name);
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length < 1) {
      svg_ << "<circle cx=\"" << number(a.x) << "\" cy=\"" << number(a.y)
           << "\" r=\"6\" fill=\"none\" stroke-width=\"1.5\"/>\n";
      std::string words = std::string(name) + " 0";
      std::vector<Box> places = places_round(words, a, 6);
      if (offset < 0)  // below the ring first
        std::stable_partition(places.begin(), places.end(),
                              [&](const Box& p) { return p.top > a.y; });
      label(words, places);
      close();
      return;
    }
    Point n{dy / length, -dx / length};  // to the left on the screen, whose y runs down
    Point a2{a.x + n.x * offset, a.y + n.y * offset}, b2{b.x + n.x * offset, b.y + n.y * offset};
    double over = offset > 0 ? 4 : -4;
    line(a, {a2.x + n.x * over, a2.y + n.y * over}, " stroke-width=\"0.6\"");
    line(b, {b2.x + n.x * over, b2.y + n.y * over}, " stroke-width=\"0.6\"");
    line(a2, b2, " stroke-width=\"1.2\"");
    svg_ << "<line x1=\"" << number(a2.x) << "\" y1=\"" << number(a2.y) << "\" x2=\""
         << number(b2.x) << "\" y2=\"" << number(b2.y)
         << "\" stroke-width=\"12\" stroke-opacity=\"0\"/>\n";  // where a pointer finds it
    arrow_head(a2, b2);
    arrow_head(b2, a2);
    label(name, places_along(name, a2, b2, n, offset >= 0 ? 1 : -1));
    close();
  }

 private:
  // The places of a dimension's name beside its line from a to b: in the middle on the side
  // away from what it measures, then along the line, then on the other side, then further
  // out.
  static std::vector<Box> places_along(const std::string& name, Point a, Point b, Point n,
                                       double side) {
    Box text = text_box(name, font_size, 0, 0);
    double w = text.width() / 2, h = text.height() / 2;
    double reach = std::fabs(n.x) * w + std::fabs(n.y) * h;  // the box's half extent along n
    std::vector<Box> places;
    auto add = [&](double t, double s, double gap) {
      double away = s * (gap + reach);
      Point c{a.x + (b.x - a.x) * t + n.x * away, a.y + (b.y - a.y) * t + n.y * away};
      places.push_back({c.x - w, c.y - h, c.x + w, c.y + h});
    };
    for (double gap : {3.0, 14.0})
      for (double s : {side, -side})
        for (double t : {0.5, 0.35, 0.65, 0.2, 0.8}) add(t, s, gap);
    return places;
  }

  void open(const char* name) {
    svg_ << "<g class=\"dimension\" data-field=\"" << name << "\" stroke=\"" << dimension_colour
         << "\" fill=\"" << dimension_colour << "\">\n";
  }
  void close() { svg_ << "</g>\n"; }

  std::ostringstream& svg_;
  LabelPlacer& labels_;
};

Frame frame_of(const gear::GearPose& pose, double& gear_height) {
  double min_x = pose.A.x, max_x = pose.A.x, min_y = pose.A.y, max_y = pose.A.y;
  for (const gear::JointField& joint : gear::pose_joints) {
    if (std::string_view(joint.name) == "Z") continue;  // the slot's centre is off the gear
    Point p = pose.*joint.point;
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  Frame frame;
  double span_x = std::max(max_x - min_x, 1e-9), span_y = std::max(max_y - min_y, 1e-9);
  frame.scale = std::min((width - margin_left - margin_right) / span_x, 420 / span_y);
  frame.min_x = min_x;
  frame.max_y = max_y;
  gear_height = span_y * frame.scale;
  return frame;
}

void draw_rods(Drawing& drawing, const gear::GearPose& pose, const Frame& f) {
  auto rod = [&](Point a, Point b) { drawing.line(f.at(a), f.at(b)); };
  rod(pose.A, pose.B);
  rod(pose.D, pose.B);
  rod(pose.A, pose.O);
  rod(pose.O, pose.R);
  rod(pose.R, pose.P);
  rod(pose.Q, pose.T);
  rod(pose.T, pose.J);
  rod(pose.E, pose.J);
  rod(pose.E, pose.G);
  rod(pose.E, pose.S);
  rod(pose.S, pose.C);
  rod(pose.D, pose.D1);
  rod(pose.D1, pose.C);
}

// The joints drawn as pins: every one but the slot's centre Z and the radius rod's tail J.
// Joints that stand on one place (D, D1 and C with no crosshead arm; the die on the trunnion
// at mid gear) share one pin and one label naming them all.
struct Pin {
  Point at;
  std::string names;
};

std::vector<Pin> pins_of(const gear::GearPose& pose, const Frame& f) {
  std::vector<Pin> pins;
  for (const gear::JointField& joint : gear::pose_joints) {
    std::string_view name = joint.name;
    if (name == "Z" || name == "J") continue;
    Point p = f.at(pose.*joint.point);
    auto same = std::find_if(pins.begin(), pins.end(), [&](const Pin& pin) {
      return std::hypot(pin.at.x - p.x, pin.at.y - p.y) < 1;
    });
    if (same != pins.end())
      same->names += ", " + std::string(name);
    else
      pins.push_back({p, std::string(name)});
  }
  return pins;
}

void draw_pins(std::ostringstream& svg, Drawing& drawing, const std::vector<Pin>& pins) {
  for (const Pin& pin : pins)
    svg << "<circle cx=\"" << number(pin.at.x) << "\" cy=\"" << number(pin.at.y) << "\" r=\""
        << number(pin_radius) << "\" fill=\"#ffffff\"/>\n";
  for (const Pin& pin : pins) drawing.label(pin.names, places_round(pin.names, pin.at, pin_radius));
}

void draw_gear_dimensions(Drawing& d, const data::locodata& set, const gear::GearPose& pose,
                          const Frame& f, double gear_bottom, double right_edge) {
  auto on = [&](Point p) { return f.at(p); };
  d.dimension("ab", on(pose.A), on(pose.B), 24);
  d.dimension("db", on(pose.D), on(pose.B), -34);
  d.dimension("ao", on(pose.A), on(pose.O), -18);
  d.dimension("ro", on(pose.O), on(pose.R), -22);
  d.dimension("pr", on(pose.R), on(pose.P), -22);
  d.dimension("eh", on(pose.E), on(pose.H), 44);
  d.dimension("qt", on(pose.T), on(pose.Q), 22);
  d.dimension("eg", on(pose.G), on(pose.E), -22);
  d.dimension("es", on(pose.S), on(pose.E), -50);
  d.dimension("cs", on(pose.S), on(pose.C), -20);
  d.dimension("dd1", on(pose.D), on(pose.D1), 16);
  d.dimension("d1c", on(pose.D1), on(pose.C), -16);
  // Heights above the line of stroke and the axle, at the left and right of the gear.
  Point line_of_stroke = on({pose.G.x, 0}), spindle = on(pose.G);
  d.dimension("yg", line_of_stroke, spindle, spindle.x - margin_left + 50);
  Point axle = on(pose.A);
  Point trunnion = on(pose.P), weighshaft = on(pose.Q);
  d.dimension("ka", {trunnion.x, axle.y}, trunnion, trunnion.x - right_edge - 30);
  d.dimension("fa", {weighshaft.x, axle.y}, weighshaft, weighshaft.x - right_edge - 60);
  // Distances along the line of stroke, under the gear, to the marks K and F.
  d.dimension("pk", {trunnion.x, axle.y}, axle, -(gear_bottom - axle.y) - 55);
  d.dimension("qf", {weighshaft.x, axle.y}, axle, -(gear_bottom - axle.y) - 85);
  (void)set;
}

// The port and the valve's steam edge over it at mid travel, at a scale of their own.
void draw_port(std::ostringstream& svg, Drawing& d, const data::locodata& set, double top) {
  double scale = 140 / std::max({set.pw, std::fabs(set.lap), 1e-9});
  double face = top + 70, port_left = width / 2 - set.pw * scale / 2;
  double port_right = port_left + set.pw * scale;
  svg << "<g stroke=\"" << rod_colour << "\" fill=\"none\">\n";
  d.line({port_left - 160, face}, {port_left, face}, " stroke-width=\"2\"");
  d.line({port_right, face}, {port_right + 160, face}, " stroke-width=\"2\"");
  d.line({port_left, face}, {port_left, face + 30});
  d.line({port_right, face}, {port_right, face + 30});
  // The valve covers the port, its steam edge lap beyond the port's outer edge.
  double edge = port_left - set.lap * scale;
  svg << "<rect x=\"" << number(edge) << "\" y=\"" << number(face - 26) << "\" width=\""
      << number(port_right + 60 - edge) << "\" height=\"24\" fill=\"#e8e8e8\"/>\n";
  svg << "</g>\n";
  d.fixed_text({port_right + 175, face - 10}, "valve at mid travel, over its port");
  d.fixed_text({port_right + 175, face + 8}, "(not to the gear's scale)");
  d.dimension("pw", {port_left, face + 30}, {port_right, face + 30}, -14);
  d.dimension("lap", {edge, face - 26}, {port_left, face - 26}, 14);
}

}  // namespace

std::string dimension_drawing(const data::locodata& set) {
  study::PosedGear gear(set);
  gear::GearPose pose = gear.pose(0, 90);
  double gear_height = 0;
  Frame frame = frame_of(pose, gear_height);
  double gear_bottom = margin_top + gear_height;
  double right_edge = 0;
  for (const gear::JointField& joint : gear::pose_joints)
    if (std::string_view(joint.name) != "Z")
      right_edge = std::max(right_edge, frame.at(pose.*joint.point).x);
  double strip_top = gear_bottom + below_gear;
  double height = strip_top + strip_height;

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << number(width) << " "
      << number(height) << "\" width=\"" << number(width) << "\" height=\"" << number(height)
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  LabelPlacer labels({0, 0, width, height});
  std::vector<Pin> pins = pins_of(pose, frame);
  for (const Pin& pin : pins)
    labels.keep_clear({pin.at.x - pin_radius, pin.at.y - pin_radius, pin.at.x + pin_radius,
                       pin.at.y + pin_radius});
  Drawing drawing(svg, labels);
  Point stroke_from = frame.at({frame.min_x, 0}), stroke_to = frame.at(pose.A);
  svg << "<g stroke=\"#999999\" stroke-dasharray=\"6 4\">\n";
  drawing.line({stroke_from.x - 30, stroke_from.y}, {stroke_to.x + 30, stroke_to.y});
  Point spindle = frame.at(pose.G);
  drawing.line({stroke_from.x - 30, spindle.y}, {spindle.x + 60, spindle.y});
  svg << "</g>\n";
  svg << "<g stroke=\"" << rod_colour << "\" stroke-width=\"3\" stroke-linecap=\"round\">\n";
  draw_rods(drawing, pose, frame);
  svg << "</g>\n<g stroke=\"" << rod_colour << "\" fill=\"" << rod_colour << "\">\n";
  draw_pins(svg, drawing, pins);
  svg << "</g>\n";
  // The line's name over its left end, or under it, or further along where the gear leaves
  // room.
  std::vector<Box> stroke_places;
  Box stroke_name = text_box("line of stroke", font_size, 0, 0);
  double name_w = stroke_name.width(), name_h = stroke_name.height();
  for (double left = stroke_from.x - 30; left + name_w <= stroke_to.x + 30; left += 40)
    for (double side : {-1.0, 1.0}) {
      double middle = stroke_from.y + side * (name_h / 2 + 3);
      stroke_places.push_back({left, middle - name_h / 2, left + name_w, middle + name_h / 2});
    }
  drawing.label("line of stroke", stroke_places, "#777777");
  draw_port(svg, drawing, set, strip_top);
  draw_gear_dimensions(drawing, set, pose, frame, gear_bottom, right_edge);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace page
