// The animated SVG and the CAD drawing against the moving picture on the framebuffer: the
// same joints, slot, port face and valve, at the same places within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "diagrams/movie.h"
#include "export/pose_drawing.h"
#include "gear/set_up.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "study/gear_pose.h"
#include "support/hosts.h"
#include "support/svg_motion_document.h"

namespace {

using gear::Point;
using support::animate;
using support::AnimatedSvg;
using support::frames_of;
using support::numbers_in;

std::vector<Point> points_in(const std::string& text) {
  std::vector<double> n = numbers_in(text);
  std::vector<Point> points;
  for (std::size_t k = 0; k + 1 < n.size(); k += 2) points.push_back({n[k], n[k + 1]});
  return points;
}

// Frame k of a part's animation.
std::string frame_of(pugi::xml_node part, std::size_t k) {
  pugi::xml_node animation = part.find_child(
      [](pugi::xml_node n) { return std::string(n.name()).rfind("animate", 0) == 0; });
  return frames_of(animation.attribute("values").value()).at(k);
}

struct CadLine {
  Point a, b;
};
struct CadArc {
  Point centre;
  double radius = 0, start = 0, end = 0;
};
struct Cad {
  std::map<std::string, std::vector<CadLine>> lines;
  std::vector<CadArc> arcs;
};

// The drawing's LINE and ARC entities, read back group by group.
Cad read_cad(const exports::DxfDrawing& drawing) {
  std::ostringstream text;
  drawing.write(text);
  std::istringstream in(text.str());
  Cad cad;
  std::string kind, layer;
  std::map<std::string, double> v;
  auto flush = [&] {
    if (kind == "LINE") cad.lines[layer].push_back({{v["10"], v["20"]}, {v["11"], v["21"]}});
    if (kind == "ARC") cad.arcs.push_back({{v["10"], v["20"]}, v["40"], v["50"], v["51"]});
    v.clear();
  };
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    if (code == "0") {
      flush();
      kind = value;
    } else if (code == "8") {
      layer = value;
    } else if ((kind == "LINE" || kind == "ARC") && code.size() == 2 && code[0] >= '1' &&
               code[0] <= '5') {
      v[code] = std::stod(value);
    }
  }
  return cad;
}

struct Case {
  int piston;
  double dd1, d1c;
  double lift_arm_angle;
  int crank;  // even, as the picture steps it
};
void PrintTo(const Case& c, std::ostream* out) {
  *out << "piston " << c.piston << ", dd1 " << c.dd1 << ", d1c " << c.d1c << ", angle "
       << c.lift_arm_angle << ", crank " << c.crank;
}

class MovieExports : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    set_.piston = static_cast<std::int16_t>(c.piston);
    set_.dd1 = c.dd1;
    set_.d1c = c.d1c;
    draw_picture(c.lift_arm_angle, c.crank);
  }

  // The frame as the interactive program draws and holds it.
  void draw_picture(double w, int crank) {
    gear::GearSetUp gear = gear::set_up(set_, std::nullopt);
    ASSERT_TRUE(gear.assembles());
    gear::GearState& g = gear.state;
    platform::cleardevice();
    platform::setbkcolor(platform::light_grey);
    platform::setcolor(platform::blue);
    diagrams::movie_setup(set_, scale_);
    double maxdie;
    calculate(set_, g, 1, w, 0, &maxdie);
    double xg = calculate(set_, g, 1, w, crank, &maxdie);
    g.valtrav[std::abs(crank)] = xg - gear.mean_valve;
    diagrams::MovieFrame frame = diagrams::movie(set_, g, scale_, 2, g.valtrav.data(), xg, crank);
    held_ = std::make_unique<platform::Framebuffer>(platform::graphics_screen());
    wipe_frame(frame);
  }

  // Whether the held frame has a blue pixel within `reach` of the point's pixel.
  bool blue_at(Point p, int reach = 0) const {
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (held_->colour_at(x + dx, y + dy) == platform::blue) return true;
    return false;
  }

  data::locodata set_ = data::defaults();
  support::GraphicsScreen screen_;
  diagrams::MovieScale scale_;
  std::unique_ptr<platform::Framebuffer> held_;
};

// The SVG is in the set's units with y downwards; its valve band keeps the picture's pixels
// under a transform of its own.
TEST_P(MovieExports, SvgPartsStandWhereThePictureDrawsThem) {
  const Case& c = GetParam();
  AnimatedSvg motion;
  animate(motion, set_, c.lift_arm_angle);
  ASSERT_TRUE(motion.parsed);
  auto part = [&](const char* id) {
    return motion.doc.select_node(("//*[@id='" + std::string(id) + "']").c_str()).node();
  };
  auto screen = [&](Point p) { return diagrams::on_screen(scale_, {p.x, -p.y}); };
  std::size_t k = static_cast<std::size_t>(std::abs(c.crank));

  // Every joint of every rod ends a line of the picture; a crosshead arm is drawn by steps,
  // each truncated on its own, so its far ends may lie a pixel off.
  for (const char* id : {"crank", "connecting-rod", "return-crank", "eccentric-rod", "link",
                         "radius-rod", "combination-lever", "union-link", "crosshead-arm"})
    for (Point p : points_in(frame_of(part(id), k)))
      EXPECT_TRUE(blue_at(screen(p), std::string(id) == "crosshead-arm"))
          << id << " " << p.x << "," << p.y;
  for (const char* id : {"pin-G", "pin-D", "pin-H"}) {
    Point centre = screen(points_in(frame_of(part(id), k)).at(0));
    EXPECT_TRUE(blue_at({centre.x + 2, centre.y})) << id;
  }

  // The port face's every pixel, and the valve's corners at this frame's travel.
  std::string d = part("port-face").attribute("d").value();
  Point at;
  std::istringstream path(d);
  for (std::string command; path >> command;) {
    std::vector<double> n = numbers_in(command.substr(1));
    Point to{n.at(0), n.at(1)};
    if (command[0] == 'L') {
      for (double t = 0; t <= 1; t += 1.0 / 64)
        EXPECT_TRUE(blue_at({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t})) << command;
    }
    at = to;
  }
  pugi::xml_node valve = part("valve");
  double shift = numbers_in(frame_of(valve, k)).at(0);
  for (Point p : points_in(valve.child("polyline").attribute("points").value()))
    EXPECT_TRUE(blue_at({p.x + shift, p.y}, 2)) << "valve " << p.x + shift << "," << p.y;
}

TEST_P(MovieExports, CadJointsAndSlotAreThePicturesAndTheSvgs) {
  const Case& c = GetParam();
  study::PosedGear gear(set_);
  Cad cad = read_cad(exports::pose_drawing(set_, gear.pose(c.lift_arm_angle, c.crank)));

  for (const auto& [layer, lines] : cad.lines) {
    if (layer == "LINE_OF_STROKE") continue;  // the drawing's own, across the whole gear
    for (const CadLine& line : lines)
      for (Point p : {line.a, line.b})
        EXPECT_TRUE(blue_at(diagrams::on_screen(scale_, p), layer == "CROSSHEAD_ARM"))
            << layer << " " << p.x << "," << p.y;
  }
  ASSERT_EQ(cad.arcs.size(), 1u);
  const CadArc& slot = cad.arcs[0];
  EXPECT_EQ(slot.radius, set_.eh);
  double span = std::fmod(slot.end - slot.start + 360, 360);
  EXPECT_NEAR(span, 2 * scale_.beta, 1e-9);
  for (double t : {0.05, 0.5, 0.95}) {
    double angle = (slot.start + span * t) * 3.141592653589793 / 180;
    EXPECT_TRUE(blue_at(diagrams::on_screen(scale_, slot.centre, slot.radius, angle), 1)) << t;
  }

  // The SVG's rods at this frame are the drawing's, on the picture's scale.
  AnimatedSvg motion;
  animate(motion, set_, c.lift_arm_angle);
  ASSERT_TRUE(motion.parsed);
  std::size_t k = static_cast<std::size_t>(std::abs(c.crank));
  const std::pair<const char*, const char*> same[] = {{"crank", "CRANK"},
                                                      {"connecting-rod", "CONNECTING_ROD"},
                                                      {"link", "LINK"},
                                                      {"eccentric-rod", "ECCENTRIC_ROD"},
                                                      {"radius-rod", "RADIUS_ROD"},
                                                      {"union-link", "UNION_LINK"}};
  for (const auto& [id, layer] : same) {
    std::vector<Point> svg = points_in(
        frame_of(motion.doc.select_node(("//*[@id='" + std::string(id) + "']").c_str()).node(), k));
    for (Point& p : svg) p = diagrams::on_screen(scale_, {p.x, -p.y});
    ASSERT_EQ(cad.lines[layer].size(), 1u) << layer;
    Point a = diagrams::on_screen(scale_, cad.lines[layer][0].a);
    Point b = diagrams::on_screen(scale_, cad.lines[layer][0].b);
    bool in_order = std::hypot(svg.front().x - a.x, svg.front().y - a.y) < 1e-3;
    Point first = in_order ? a : b, last = in_order ? b : a;
    EXPECT_NEAR(svg.front().x, first.x, 5e-4) << id;
    EXPECT_NEAR(svg.front().y, first.y, 5e-4) << id;
    EXPECT_NEAR(svg.back().x, last.x, 5e-4) << id;
    EXPECT_NEAR(svg.back().y, last.y, 5e-4) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, MovieExports,
                         testing::Values(Case{1, 0, 0, 15, 90}, Case{-1, 0.5, 1.25, -20, -200},
                                         Case{1, 0.5, 1.25, 28, 300}));

}  // namespace
