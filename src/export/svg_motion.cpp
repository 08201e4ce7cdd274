#include "export/svg_motion.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "export/svg_chart.h"
#include "gear/turn_sense.h"

namespace exports {

namespace {

constexpr int frame_step = 2;
constexpr double stroke_row = 200;
constexpr const char* blue = "#0000AA";
constexpr const char* red = "#AA0000";
constexpr const char* light_grey = "#AAAAAA";

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  // "12.500" as "12.5", "3.000" as "3", "-0.000" as "0"
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Gear frame to screen, as the moving picture maps it: rows grow downwards.
struct Screen {
  const diagrams::MovieScale& m;
  study::Point operator()(study::Point p) const {
    return {(p.x + m.offset) * m.scale, stroke_row - p.y * m.scale};
  }
};

std::string points_text(const std::vector<study::Point>& points) {
  std::string text;
  for (const study::Point& p : points)
    text += (text.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
  return text;
}

// One moving part: an id, how it is drawn, and its shape or place at every frame.
struct Part {
  std::string id;
  enum class Kind { polyline, path, translated } kind;
  std::vector<std::string> frames;  // points, path data, or "dx,dy" of the translation
};

// The link slot: the arc of radius eh about Z spanning beta either side of the direction
// Z->P, drawn anticlockwise on the screen from its lower end.
std::string slot_path(const Screen& screen, const study::GearPose& pose, double alpha, double beta,
                      double eh) {
  study::Point z = screen(pose.Z);
  double r = eh * screen.m.scale;
  double from = (alpha - beta) * std::numbers::pi / 180,
         to = (alpha + beta) * std::numbers::pi / 180;
  return "M" + number(z.x + r * std::cos(from)) + "," + number(z.y - r * std::sin(from)) + " A" +
         number(r) + "," + number(r) + " 0 0 0 " + number(z.x + r * std::cos(to)) + "," +
         number(z.y - r * std::sin(to));
}

// alpha, the direction from Z to P in degrees as the picture takes it: the one-argument
// arctangent of the quotient.
double slot_direction(const study::GearPose& pose) {
  return std::atan((pose.P.y - pose.Z.y) / (pose.P.x - pose.Z.x)) * 180 / std::numbers::pi;
}

// The valve's outline at travel 0 in screen units, walked as the picture draws it.
std::vector<study::Point> valve_outline(const data::locodata& set, double s) {
  double W = set.pw, L = set.lap;
  std::vector<study::Point> points;
  auto walk = [&points](study::Point start, std::initializer_list<study::Point> steps) {
    points.push_back(start);
    for (study::Point step : steps)
      points.push_back({points.back().x + step.x, points.back().y + step.y});
  };
  if (set.piston == 1)
    walk({(4 * W - L) * s + 320, 400}, {{0, -20},
                                        {-(8 * W - 2 * L) * s, 0},
                                        {0, 20},
                                        {-(W + L) * s, 0},
                                        {0, -60},
                                        {(W + L) * s, 0},
                                        {0, 20},
                                        {(8 * W - 2 * L) * s, 0},
                                        {0, -20},
                                        {(W + L) * s, 0},
                                        {0, 60},
                                        {-(W + L) * s, 0}});
  else
    walk({320 - (3 * W + L) * s, 400}, {{0, -50},
                                        {(6 * W + 2 * L) * s, 0},
                                        {0, 50},
                                        {-(W + L) * s, 0},
                                        {0, -20},
                                        {-4 * W * s, 0},
                                        {0, 20},
                                        {-(W + L) * s, 0}});
  return points;
}

std::string port_face(const data::locodata& set) {
  bool piston = set.piston == 1;
  double left = piston ? 80 : 140, middle = piston ? 240 : 120;
  double first = left + 90, second = first + 30 + middle;
  auto n = [](double v) { return number(v); };
  return "M" + n(left) + ",403 H" + n(first) + " V420 M" + n(first + 30) + ",420 V403 H" +
         n(second) + " V420 M" + n(second + 30) + ",420 V403 H" + n(second + 120);
}

void put_part(std::ostream& out, const Part& part) {
  const std::string& first = part.frames.front();
  std::string values;
  for (const std::string& frame : part.frames) values += (values.empty() ? "" : ";") + frame;
  std::string timing = "dur=\"" + number(motion_revolution_seconds) +
                       "s\" repeatCount=\"indefinite\" values=\"" + values + "\"";
  switch (part.kind) {
    case Part::Kind::polyline:
      out << "  <polyline id=\"" << part.id << "\" points=\"" << first << "\">\n"
          << "    <animate attributeName=\"points\" " << timing << "/>\n  </polyline>\n";
      break;
    case Part::Kind::path:
      out << "  <path id=\"" << part.id << "\" d=\"" << first << "\">\n"
          << "    <animate attributeName=\"d\" " << timing << "/>\n  </path>\n";
      break;
    case Part::Kind::translated:
      break;  // written by the caller around its own shape
  }
}

void put_translated(std::ostream& out, const Part& part, const std::string& shape) {
  std::string values;
  for (const std::string& frame : part.frames) values += (values.empty() ? "" : ";") + frame;
  out << "  <g id=\"" << part.id << "\" transform=\"translate(" << part.frames.front() << ")\">\n"
      << "    " << shape << "\n"
      << "    <animateTransform attributeName=\"transform\" type=\"translate\" dur=\""
      << number(motion_revolution_seconds) << "s\" repeatCount=\"indefinite\" values=\"" << values
      << "\"/>\n  </g>\n";
}

}  // namespace

void write_svg_motion(std::ostream& out, study::PosedGear& gear, double lift_arm_angle) {
  const data::locodata& set = gear.set();
  const diagrams::MovieScale& m = gear.movie_scale();
  Screen screen{m};
  bool link_arc = std::isfinite(m.beta);
  double beta = link_arc ? m.beta : 0;
  bool valve_drawn = std::isfinite(m.scale2);
  double valve_sense = set.piston == 1 ? 1 : -1;

  std::vector<Part> rods{{"crank", Part::Kind::polyline, {}},
                         {"connecting-rod", Part::Kind::polyline, {}},
                         {"return-crank", Part::Kind::polyline, {}},
                         {"eccentric-rod", Part::Kind::polyline, {}},
                         {"link", Part::Kind::polyline, {}},
                         {"radius-rod", Part::Kind::polyline, {}},
                         {"combination-lever", Part::Kind::polyline, {}},
                         {"union-link", Part::Kind::polyline, {}},
                         {"crosshead-arm", Part::Kind::polyline, {}}};
  Part slot{"link-slot", Part::Kind::path, {}};
  std::vector<Part> pins{{"pin-G", Part::Kind::translated, {}},
                         {"pin-D", Part::Kind::translated, {}},
                         {"pin-H", Part::Kind::translated, {}}};
  Part valve{"valve", Part::Kind::translated, {}};

  study::GearPose first;
  int sense = gear::turn_sense(lift_arm_angle);
  for (int turned = 0; turned <= 360; turned += frame_step) {
    study::GearPose p = gear.pose(lift_arm_angle, sense * turned);
    if (turned == 0) first = p;
    double alpha = slot_direction(p);
    double tail = (alpha - beta) * std::numbers::pi / 180;
    study::Point slot_end{p.Z.x + set.eh * std::cos(tail), p.Z.y + set.eh * std::sin(tail)};
    std::vector<std::vector<study::Point>> shapes{
        {p.A, p.B}, {p.D, p.B},      {p.A, p.O}, {p.O, p.R},      {p.R, slot_end},
        {p.J, p.E}, {p.E, p.G, p.S}, {p.S, p.C}, {p.C, p.D1, p.D}};
    for (std::size_t k = 0; k < rods.size(); ++k) {
      std::vector<study::Point> on_screen;
      for (study::Point q : shapes[k]) on_screen.push_back(screen(q));
      rods[k].frames.push_back(points_text(on_screen));
    }
    if (link_arc) slot.frames.push_back(slot_path(screen, p, alpha, beta, set.eh));
    study::Point centres[] = {screen(p.G), screen(p.D), screen(p.H)};
    for (std::size_t k = 0; k < pins.size(); ++k)
      pins[k].frames.push_back(number(centres[k].x) + "," + number(centres[k].y));
    valve.frames.push_back(number(valve_sense * p.valve_travel * m.scale2) + ",0");
  }

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" "
         "viewBox=\"0 0 640 480\">\n"
      << "  <title>" << xml_escaped(set.name) << ", lift-arm angle " << number(lift_arm_angle)
      << " degrees</title>\n"
      << "  <rect width=\"640\" height=\"480\" fill=\"" << light_grey << "\"/>\n"
      << "  <path id=\"port-face\" d=\"" << port_face(set) << "\" fill=\"none\" stroke=\"" << blue
      << "\"/>\n";

  // Fixed for the revolution: the guide lines and the lift arm.
  study::Point p = screen(first.P), q = screen(first.Q), t = screen(first.T);
  double valve_left = (m.offset + m.posn_g - set.lap - set.pw) * m.scale - 15;
  double valve_length = 2 * (set.lap + set.pw) * m.scale + 30;
  double valve_row = stroke_row - set.yg * m.scale;
  out << "  <g stroke=\"" << red << "\" stroke-dasharray=\"5 3\" fill=\"none\">\n"
      << "    <line id=\"line-of-stroke\" x1=\"20\" y1=\"200\" x2=\"620\" y2=\"200\"/>\n"
      << "    <line id=\"valve-line\" x1=\"" << number(valve_left) << "\" y1=\""
      << number(valve_row) << "\" x2=\"" << number(valve_left + valve_length) << "\" y2=\""
      << number(valve_row) << "\"/>\n"
      << "    <line id=\"trunnion-mark\" x1=\"" << number(p.x - 15) << "\" y1=\"" << number(p.y)
      << "\" x2=\"" << number(p.x + 15) << "\" y2=\"" << number(p.y) << "\"/>\n  </g>\n";
  out << "  <g stroke=\"" << blue << "\" fill=\"none\">\n"
      << "  <line id=\"lift-arm\" x1=\"" << number(q.x) << "\" y1=\"" << number(q.y) << "\" x2=\""
      << number(t.x) << "\" y2=\"" << number(t.y) << "\"/>\n";
  if (link_arc) put_part(out, slot);
  for (const Part& rod : rods) put_part(out, rod);
  for (const Part& pin : pins) put_translated(out, pin, "<circle r=\"2\"/>");
  if (valve_drawn)
    put_translated(out, valve,
                   "<polyline points=\"" + points_text(valve_outline(set, m.scale2)) + "\"/>");
  out << "  </g>\n</svg>\n";
}

}  // namespace exports
