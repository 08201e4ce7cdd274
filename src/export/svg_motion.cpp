#include "export/svg_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "data/shortest_number.h"
#include "diagrams/movie_drawing.h"
#include "export/svg_chart.h"
#include "gear/turn_sense.h"
#include "platform/framebuffer.h"
#include "platform/palette.h"

namespace exports {

namespace {

using diagrams::MovieDrawing;
using diagrams::MoviePart;
using diagrams::MoviePrimitive;
using gear::Point;

constexpr int frame_step = 2;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  // "12.500" as "12.5", "3.000" as "3", "-0.000" as "0"
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string colour(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", platform::Framebuffer::rgb(index) & 0xFFFFFFu);
  return text;
}

std::string points_text(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) text += (text.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
  return text;
}

// A path of level and upright steps as SVG path data: H and V for lines, M for moves.
std::string path_data(const MovieDrawing& drawing, const MoviePrimitive& path,
                      const diagrams::MovieScale& m) {
  std::vector<Point> points = drawing.screen_points(path, m);
  std::span<const diagrams::PenStep> steps = drawing.steps_of(path);
  std::string d = "M" + number(points[0].x) + "," + number(points[0].y);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    Point from = points[k], to = points[k + 1];
    if (steps[k].kind == diagrams::PenStep::Kind::move_by)
      d += " M" + number(to.x) + "," + number(to.y);
    else if (to.y == from.y)
      d += " H" + number(to.x);
    else if (to.x == from.x)
      d += " V" + number(to.y);
    else
      d += " L" + number(to.x) + "," + number(to.y);
  }
  return d;
}

// The link slot: the arc drawn anticlockwise on the screen from its lower end.
std::string slot_path(const MoviePrimitive& slot, const diagrams::MovieScale& m) {
  Point z = diagrams::on_screen(m, slot.start);
  double r = slot.radius * m.scale;
  double from = slot.from * std::numbers::pi / 180, to = slot.to * std::numbers::pi / 180;
  return "M" + number(z.x + r * std::cos(from)) + "," + number(z.y - r * std::sin(from)) + " A" +
         number(r) + "," + number(r) + " 0 0 0 " + number(z.x + r * std::cos(to)) + "," +
         number(z.y - r * std::sin(to));
}

// One moving part: an id, the picture's part it shows, and its shape or place at every frame.
struct Part {
  std::string id;
  MoviePart part;
  enum class Kind { polyline, path, translated } kind;
  bool reversed = false;                 // its points written from the picture's last to its first
  std::vector<std::string> frames = {};  // points, path data, or "dx,dy" of the translation
};

std::vector<Part> moving_parts() {
  using K = Part::Kind;
  return {{"link-slot", MoviePart::link_slot, K::path},
          {"crank", MoviePart::crank, K::polyline, true},
          {"connecting-rod", MoviePart::connecting_rod, K::polyline},
          {"return-crank", MoviePart::return_crank, K::polyline},
          {"eccentric-rod", MoviePart::eccentric_rod, K::polyline},
          {"link", MoviePart::link, K::polyline},
          {"radius-rod", MoviePart::radius_rod, K::polyline},
          {"combination-lever", MoviePart::combination_lever, K::polyline},
          {"union-link", MoviePart::union_link, K::polyline},
          {"crosshead-arm", MoviePart::crosshead_arm, K::polyline},
          {"pin-G", MoviePart::pin_G, K::translated},
          {"pin-D", MoviePart::pin_D, K::translated},
          {"pin-H", MoviePart::pin_H, K::translated},
          {"valve", MoviePart::valve, K::translated}};
}

// The part's look in one frame; the valve's place is its shift from travel 0.
std::string frame_of(const Part& part, const MoviePrimitive& p, const MovieDrawing& drawing,
                     const diagrams::MovieScale& m, double valve_shift) {
  switch (part.kind) {
    case Part::Kind::path:
      return slot_path(p, m);
    case Part::Kind::polyline: {
      std::vector<Point> points = drawing.screen_points(p, m);
      if (part.reversed) std::reverse(points.begin(), points.end());
      return points_text(points);
    }
    case Part::Kind::translated:
      break;
  }
  if (part.part == MoviePart::valve) return number(valve_shift) + ",0";
  Point centre = diagrams::on_screen(m, p.start);
  return number(centre.x) + "," + number(centre.y);
}

std::string values_of(const Part& part) {
  std::string values;
  for (const std::string& frame : part.frames) values += (values.empty() ? "" : ";") + frame;
  return values;
}

void put_part(std::ostream& out, const Part& part, const std::string& shape) {
  const std::string& first = part.frames.front();
  std::string timing = "dur=\"" + number(motion_revolution_seconds) +
                       "s\" repeatCount=\"indefinite\" values=\"" + values_of(part) + "\"";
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
      out << "  <g id=\"" << part.id << "\" transform=\"translate(" << first << ")\">\n"
          << "    " << shape << "\n"
          << "    <animateTransform attributeName=\"transform\" type=\"translate\" " << timing
          << "/>\n  </g>\n";
      break;
  }
}

void put_line(std::ostream& out, const char* id, Point a, Point b, const char* indent = "    ") {
  out << indent << "<line id=\"" << id << "\" x1=\"" << number(a.x) << "\" y1=\"" << number(a.y)
      << "\" x2=\"" << number(b.x) << "\" y2=\"" << number(b.y) << "\"/>\n";
}

// The fixed lines of the revolution, from its first frame: the guide lines and the lift arm.
void put_fixed_lines(std::ostream& out, const MovieDrawing& first, const diagrams::MovieScale& m) {
  out << "  <g stroke=\"" << colour(platform::red)
      << "\" stroke-dasharray=\"5 3\" fill=\"none\">\n";
  struct Guide {
    const char* id;
    MoviePart part;
  } guides[] = {{"line-of-stroke", MoviePart::line_of_stroke},
                {"valve-line", MoviePart::valve_line},
                {"trunnion-mark", MoviePart::trunnion_mark}};
  for (const Guide& guide : guides)
    if (const MoviePrimitive* line = first.find(guide.part)) {
      std::vector<Point> ends = first.screen_points(*line, m);
      put_line(out, guide.id, ends.front(), ends.back());
    }
  out << "  </g>\n";
  out << "  <g stroke=\"" << colour(platform::blue) << "\" fill=\"none\">\n";
  std::vector<Point> arm = first.screen_points(*first.find(MoviePart::lift_arm), m);
  put_line(out, "lift-arm", arm.front(), arm.back(), "  ");
}

}  // namespace

void write_svg_motion(std::ostream& out, study::PosedGear& gear, double lift_arm_angle,
                      std::optional<double> cutoff_target) {
  const data::locodata& set = gear.set();
  diagrams::MovieScale m;
  diagrams::movie_setup(set, m);

  std::vector<Part> parts = moving_parts();
  MovieDrawing first;
  MovieDrawing valve_at_rest;
  int sense = gear::turn_sense(lift_arm_angle);
  for (int turned = 0; turned <= 360; turned += frame_step) {
    gear::GearPose pose = gear.pose(lift_arm_angle, sense * turned);
    MovieDrawing frame = diagrams::describe_movie(set, m, pose);
    double shift = diagrams::valve_shift(set, m, pose.valve_travel);
    for (Part& part : parts)
      if (const MoviePrimitive* p = frame.find(part.part))
        part.frames.push_back(frame_of(part, *p, frame, m, shift));
    if (turned == 0) {
      first = frame;
      pose.valve_travel = 0;
      valve_at_rest = diagrams::describe_movie(set, m, pose);
    }
  }

  std::string blue = colour(platform::blue);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" "
         "viewBox=\"0 0 640 480\">\n"
      << "  <title>" << xml_escaped(set.name) << ", "
      << (cutoff_target ? "mean cut-off " + data::shortest(*cutoff_target) + "% at " : "")
      << "lift-arm angle " << number(lift_arm_angle) << " degrees</title>\n"
      << "  <rect width=\"640\" height=\"480\" fill=\"" << colour(platform::light_grey) << "\"/>\n"
      << "  <path id=\"port-face\" d=\"" << path_data(first, *first.find(MoviePart::port_face), m)
      << "\" fill=\"none\" stroke=\"" << blue << "\"/>\n";
  put_fixed_lines(out, first, m);
  for (const Part& part : parts) {
    if (part.frames.empty()) continue;  // no slot, or no valve, in this picture
    std::string shape = "<circle r=\"" + number(first.find(part.part)->radius) + "\"/>";
    if (part.part == MoviePart::valve)
      shape = "<polyline points=\"" +
              points_text(valve_at_rest.screen_points(*valve_at_rest.find(MoviePart::valve), m)) +
              "\"/>";
    put_part(out, part, shape);
  }
  out << "  </g>\n</svg>\n";
}

}  // namespace exports
