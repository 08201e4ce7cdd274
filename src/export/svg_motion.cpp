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

// The decimals of the drawing's lengths: a millionth of its width and finer, in any unit. Set
// once for each drawing by the writer.
thread_local int drawing_decimals = 3;

int decimals_for(double width) {
  if (!(width > 0) || !std::isfinite(width)) return 3;
  return std::clamp(6 - static_cast<int>(std::floor(std::log10(width))), 0, 12);
}

std::string fixed(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string number(double value) { return fixed(value, drawing_decimals); }

// A share of the turn, for keyTimes.
std::string share(double value) { return fixed(value, 6); }

std::string colour(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", platform::Framebuffer::rgb(index) & 0xFFFFFFu);
  return text;
}

// A gear point in the SVG: y downwards.
Point flipped(Point p) { return {p.x, -p.y}; }

std::string points_text(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) text += (text.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
  return text;
}

// Where one frame's primitives stand in the SVG: gear points flipped; the valve band's pixels
// as they are, the band's group putting them in place.
struct Placing {
  std::vector<Point> points(const MovieDrawing& drawing, const MoviePrimitive& p) const {
    std::vector<Point> points = drawing.gear_points(p);
    if (p.on_gear)
      for (Point& point : points) point = flipped(point);
    return points;
  }
};

// A path of the valve band as SVG path data: M for the pen's moves, L for its lines.
std::string path_data(const MovieDrawing& drawing, const MoviePrimitive& path,
                      const Placing& placing) {
  std::vector<Point> points = placing.points(drawing, path);
  std::span<const diagrams::PenStep> steps = drawing.steps_of(path);
  std::string d = "M" + number(points[0].x) + "," + number(points[0].y);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    bool move = steps[k].kind == diagrams::PenStep::Kind::move_by;
    d += (move ? " M" : " L") + number(points[k + 1].x) + "," + number(points[k + 1].y);
  }
  return d;
}

// The link slot: the arc about Z from its lower end to its upper, clockwise in the SVG's
// downward y.
std::string slot_path(const MoviePrimitive& slot) {
  Point z = flipped(slot.start);
  double r = slot.radius;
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

// The part's look in one frame; the valve's place is its shift from travel 0, in units.
std::string frame_of(const Part& part, const MoviePrimitive& p, const MovieDrawing& drawing,
                     const Placing& placing, double valve_shift) {
  switch (part.kind) {
    case Part::Kind::path:
      return slot_path(p);
    case Part::Kind::polyline: {
      std::vector<Point> points = placing.points(drawing, p);
      if (part.reversed) std::reverse(points.begin(), points.end());
      return points_text(points);
    }
    case Part::Kind::translated:
      break;
  }
  if (part.part == MoviePart::valve) return number(valve_shift) + ",0";
  Point centre = flipped(p.start);
  return number(centre.x) + "," + number(centre.y);
}

std::string joined(const std::vector<std::string>& frames) {
  std::string values;
  for (const std::string& frame : frames) values += (values.empty() ? "" : ";") + frame;
  return values;
}

std::string timing(double seconds) {
  return "dur=\"" + number(seconds) + "s\" repeatCount=\"indefinite\"";
}

void put_part(std::ostream& out, const Part& part, const std::string& shape, double seconds) {
  const std::string& first = part.frames.front();
  std::string animation = timing(seconds) + " values=\"" + joined(part.frames) + "\"";
  switch (part.kind) {
    case Part::Kind::polyline:
      out << "  <polyline id=\"" << part.id << "\" points=\"" << first << "\">\n"
          << "    <animate attributeName=\"points\" " << animation << "/>\n  </polyline>\n";
      break;
    case Part::Kind::path:
      out << "  <path id=\"" << part.id << "\" d=\"" << first << "\">\n"
          << "    <animate attributeName=\"d\" " << animation << "/>\n  </path>\n";
      break;
    case Part::Kind::translated:
      out << "  <g id=\"" << part.id << "\" transform=\"translate(" << first << ")\">\n"
          << "    " << shape << "\n"
          << "    <animateTransform attributeName=\"transform\" type=\"translate\" " << animation
          << "/>\n  </g>\n";
      break;
  }
}

void put_line(std::ostream& out, const char* id, Point a, Point b, const char* indent = "    ") {
  out << indent << "<line id=\"" << id << "\" x1=\"" << number(a.x) << "\" y1=\"" << number(a.y)
      << "\" x2=\"" << number(b.x) << "\" y2=\"" << number(b.y) << "\"/>\n";
}

// The box the gear takes over the revolution: every gear point of every frame, and the slot's
// ends; in the SVG's units.
struct Box {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool any = false;
  void add(Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!any) {
      *this = {p.x, p.y, p.x, p.y, true};
      return;
    }
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
};

void add_frame(Box& box, const MovieDrawing& frame, const Placing& placing) {
  for (const MoviePrimitive& p : frame.primitives) {
    if (!p.on_gear) continue;
    if (p.kind == MoviePrimitive::Kind::path) {
      for (Point point : placing.points(frame, p)) box.add(point);
    } else if (p.kind == MoviePrimitive::Kind::arc) {
      for (double a : {p.from, (p.from + p.to) / 2, p.to}) {
        double t = a * std::numbers::pi / 180;
        box.add(flipped({p.start.x + p.radius * std::cos(t), p.start.y + p.radius * std::sin(t)}));
      }
    } else {
      box.add(flipped(p.start));
    }
  }
}

// A round length for the scale bar: 1, 2 or 5 times a power of ten, at most `most`.
double round_length(double most) {
  double power = std::pow(10, std::floor(std::log10(most)));
  for (double factor : {5, 2, 1})
    if (factor * power <= most) return factor * power;
  return power;
}

struct PinLabel {
  const char* name;
  Point gear::GearPose::*point;
};
constexpr PinLabel pin_labels[] = {
    {"A", &gear::GearPose::A}, {"B", &gear::GearPose::B}, {"D", &gear::GearPose::D},
    {"C", &gear::GearPose::C}, {"O", &gear::GearPose::O}, {"R", &gear::GearPose::R},
    {"P", &gear::GearPose::P}, {"H", &gear::GearPose::H}, {"Q", &gear::GearPose::Q},
    {"T", &gear::GearPose::T}, {"E", &gear::GearPose::E}, {"S", &gear::GearPose::S},
    {"G", &gear::GearPose::G}};

// The crank angle of each frame, one text shown for its frame's share of the turn only.
void put_readout(std::ostream& out, Point at, double size, const std::vector<int>& cranks,
                 double seconds) {
  std::size_t frames = cranks.size() - 1;  // the last is the first again
  out << "  <g id=\"crank-readout\" font-size=\"" << number(size)
      << "\" text-anchor=\"end\" fill=\"" << colour(platform::black) << "\">\n";
  for (std::size_t k = 0; k < frames; ++k) {
    std::string values, times;
    if (k > 0) values = "hidden;", times = "0;";
    values += "visible";
    times += share(static_cast<double>(k) / frames);
    if (k + 1 < frames) {
      values += ";hidden";
      times += ";" + share(static_cast<double>(k + 1) / frames);
    }
    out << "    <text x=\"" << number(at.x) << "\" y=\"" << number(at.y) << "\" visibility=\""
        << (k == 0 ? "visible" : "hidden") << "\">crank " << cranks[k]
        << "\u00b0<animate attributeName=\"visibility\" calcMode=\"discrete\" " << timing(seconds)
        << " values=\"" << values << "\" keyTimes=\"" << times << "\"/></text>\n";
  }
  out << "  </g>\n";
}

}  // namespace

void write_svg_motion(std::ostream& out, study::PosedGear& gear, double lift_arm_angle,
                      const SvgMotionRequest& request) {
  const data::locodata& set = gear.set();
  diagrams::MovieScale m;
  diagrams::movie_setup(set, m);
  double seconds = request.seconds_per_turn;
  double margin = set.ab / 4, pin = set.ab / 20, text_size = set.ab / 4;
  int step = request.step > 0 && 360 % request.step == 0 ? request.step : 1;
  drawing_decimals = decimals_for(4 * set.ab + set.db + set.cs);

  // The gear's box over the revolution decides where the valve band goes, so the frames are
  // described twice: first for the box, then placed.
  int sense = gear::turn_sense(lift_arm_angle);
  std::vector<gear::GearPose> poses;
  for (int turned = 0; turned <= 360; turned += step)
    poses.push_back(gear.pose(lift_arm_angle, sense * turned));
  Placing placing;
  Box box;
  box.add({-(2 * set.ab + set.cs), 0});
  box.add({set.db + 2 * set.ab, 0});
  for (const gear::GearPose& pose : poses)
    add_frame(box, diagrams::describe_movie(set, m, pose), placing);
  bool valve_drawn = std::isfinite(m.scale2) && m.scale2 > 0;
  ValveBand band{m.posn_g, box.max_y + 2 * margin, valve_drawn ? 1 / m.scale2 : 0};
  double band_bottom = valve_drawn ? band.at({320, 420}).y : box.max_y;
  Point bar_at{box.min_x, band_bottom + margin + text_size};
  double left = box.min_x - margin, top = box.min_y - margin;
  double width = box.max_x - box.min_x + 2 * margin;
  double height = bar_at.y + 2 * margin - top;

  std::vector<Part> parts = moving_parts();
  std::vector<std::vector<std::string>> labels(std::size(pin_labels));
  std::vector<int> cranks;
  MovieDrawing first, valve_at_rest;
  for (const gear::GearPose& pose : poses) {
    MovieDrawing frame = diagrams::describe_movie(set, m, pose);
    double shift = diagrams::valve_shift(set, m, pose.valve_travel);
    for (Part& part : parts)
      if (const MoviePrimitive* p = frame.find(part.part))
        part.frames.push_back(frame_of(part, *p, frame, placing, shift));
    for (std::size_t k = 0; k < std::size(pin_labels); ++k) {
      Point at = flipped(pose.*pin_labels[k].point);
      labels[k].push_back(number(at.x) + "," + number(at.y));
    }
    cranks.push_back(pose.crank);
    if (cranks.size() == 1) {
      first = frame;
      gear::GearPose resting = pose;
      resting.valve_travel = 0;
      valve_at_rest = diagrams::describe_movie(set, m, resting);
    }
  }

  std::string blue = colour(platform::blue), red = colour(platform::red);
  std::string unit = data::unit_symbol(request.unit);
  double stroke = set.ab / 40;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << number(left) << " "
      << number(top) << " " << number(width) << " " << number(height) << "\">\n"
      << "  <title>" << xml_escaped(set.name) << ", "
      << (request.cutoff_target ? "mean cut-off " + data::shortest(*request.cutoff_target) + "% at "
                                : "")
      << "lift-arm angle " << fixed(lift_arm_angle, 3) << " degrees, lengths in "
      << data::unit_words(request.unit) << "</title>\n"
      << "  <rect x=\"" << number(left) << "\" y=\"" << number(top) << "\" width=\""
      << number(width) << "\" height=\"" << number(height) << "\" fill=\""
      << colour(platform::light_grey) << "\"/>\n";

  // The scale bar: a round length near a fifth of the width, with its figure and unit.
  double bar = round_length(width / 5);
  out << "  <g id=\"scale-bar\" stroke=\"" << colour(platform::black) << "\" stroke-width=\""
      << number(stroke) << "\">\n";
  put_line(out, "scale-bar-line", bar_at, {bar_at.x + bar, bar_at.y});
  put_line(out, "scale-bar-start", {bar_at.x, bar_at.y - margin / 2}, {bar_at.x, bar_at.y});
  put_line(out, "scale-bar-end", {bar_at.x + bar, bar_at.y - margin / 2},
           {bar_at.x + bar, bar_at.y});
  out << "    <text x=\"" << number(bar_at.x + bar + margin) << "\" y=\"" << number(bar_at.y)
      << "\" font-size=\"" << number(text_size) << "\" stroke=\"none\">" << number(bar)
      << (unit.empty() ? "" : " " + unit) << "</text>\n  </g>\n";
  put_readout(out, {box.max_x, bar_at.y}, text_size, cranks, seconds);

  out << "  <g stroke=\"" << red << "\" stroke-width=\"" << number(stroke)
      << "\" stroke-dasharray=\"" << number(set.ab / 8) << " " << number(set.ab / 16)
      << "\" fill=\"none\">\n";
  put_line(out, "line-of-stroke", {-(2 * set.ab + set.cs), 0}, {set.db + 2 * set.ab, 0});
  if (std::isfinite(m.scale) && m.scale > 0) {
    double reach = set.lap + set.pw + 15 / m.scale;
    put_line(out, "valve-line", {m.posn_g - reach, -set.yg}, {m.posn_g + reach, -set.yg});
    gear::GearPose pose = poses.front();
    put_line(out, "trunnion-mark", {pose.P.x - 15 / m.scale, -pose.P.y},
             {pose.P.x + 15 / m.scale, -pose.P.y});
  }
  out << "  </g>\n";
  out << "  <g stroke=\"" << blue << "\" stroke-width=\"" << number(stroke)
      << "\" fill=\"none\">\n";
  std::vector<Point> arm = placing.points(first, *first.find(MoviePart::lift_arm));
  put_line(out, "lift-arm", arm.front(), arm.back(), "  ");
  for (const Part& part : parts)  // no slot, or no valve, in some pictures
    if (!part.frames.empty() && part.part != MoviePart::valve)
      put_part(out, part, "<circle r=\"" + number(pin) + "\"/>", seconds);
  out << "  </g>\n";
  // The band keeps the picture's pixels for the port face and the valve, scaled to the set's
  // units: a port pw wide, the valve's shift its travel.
  if (valve_drawn) {
    double u = band.units_per_pixel;
    out << "  <g id=\"valve-band\" transform=\"matrix(" << number(u) << " 0 0 " << number(u) << " "
        << number(band.centre - 320 * u) << " " << number(band.top - 340 * u) << ")\" stroke=\""
        << blue << "\" stroke-width=\"" << number(stroke / u) << "\" fill=\"none\">\n"
        << "  <path id=\"port-face\" d=\""
        << path_data(first, *first.find(MoviePart::port_face), placing) << "\"/>\n";
    for (const Part& part : parts)
      if (!part.frames.empty() && part.part == MoviePart::valve)
        put_part(
            out, part,
            "<polyline points=\"" +
                points_text(placing.points(valve_at_rest, *valve_at_rest.find(MoviePart::valve))) +
                "\"/>",
            seconds);
    out << "  </g>\n";
  }
  if (request.labels) {
    out << "  <g id=\"labels\" font-size=\"" << number(text_size * 0.6) << "\" fill=\""
        << colour(platform::black) << "\">\n";
    for (std::size_t k = 0; k < std::size(pin_labels); ++k) {
      // A pin that stands on another's place all the way round (C on D with no crosshead
      // arm) has that pin's letter only.
      if (std::find(labels.begin(), labels.begin() + k, labels[k]) != labels.begin() + k) continue;
      Part label{std::string("label-") + pin_labels[k].name, MoviePart::pin_G,
                 Part::Kind::translated, false, labels[k]};
      put_part(out, label,
               "<text x=\"" + number(2 * pin) + "\" y=\"" + number(-2 * pin) + "\">" +
                   pin_labels[k].name + "</text>",
               seconds);
    }
    out << "  </g>\n";
  }
  out << "</svg>\n";
}

}  // namespace exports
