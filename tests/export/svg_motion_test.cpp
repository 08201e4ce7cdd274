#include "export/svg_motion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gear/pose.h"
#include "study/gear_pose.h"

namespace {

std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> values;
  std::string token;
  for (char c : text + " ") {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
      token += c;
    } else if (!token.empty()) {
      values.push_back(std::stod(token));
      token.clear();
    }
  }
  return values;
}

std::vector<std::string> frames_of(const std::string& values) {
  std::vector<std::string> frames;
  std::stringstream in(values);
  for (std::string frame; std::getline(in, frame, ';');) frames.push_back(frame);
  return frames;
}

struct Motion {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed;
};

void animate(Motion& motion, const data::locodata& set, double angle) {
  study::PosedGear gear(set);
  std::ostringstream out;
  exports::write_svg_motion(out, gear, angle);
  motion.parsed = motion.doc.load_string(out.str().c_str());
}

// Screen position of a gear point in the moving picture of the default set.
std::pair<double, double> on_screen(gear::Point p) {
  double scale = 640.0 / 57, offset = 14.5;
  return {(p.x + offset) * scale, 200 - p.y * scale};
}

}  // namespace

TEST(SvgMotion, EveryMovingPartHasOneAnimationStartingAtCrankZero) {
  Motion motion;
  animate(motion, data::defaults(), 15);
  ASSERT_TRUE(motion.parsed) << motion.parsed.description();
  pugi::xml_node svg = motion.doc.child("svg");
  EXPECT_STREQ(svg.attribute("viewBox").value(), "0 0 640 480");

  std::set<std::string> animated;
  for (pugi::xpath_node found : svg.select_nodes("//*[animate or animateTransform]")) {
    pugi::xml_node part = found.node();
    animated.insert(part.attribute("id").value());
    auto animations = part.select_nodes("animate|animateTransform");
    ASSERT_EQ(animations.size(), 1u) << part.attribute("id").value();
    pugi::xml_node animation = animations.first().node();
    EXPECT_STREQ(animation.attribute("repeatCount").value(), "indefinite");
    std::vector<std::string> frames = frames_of(animation.attribute("values").value());
    ASSERT_EQ(frames.size(), 181u) << "0 to 360 by 2 degrees";
    // Crank 360 is crank 0 again, and the part as it stands is the first frame.
    EXPECT_EQ(frames.back(), frames.front());
    std::string name = animation.attribute("attributeName").value();
    std::string standing = name == "transform" ? part.attribute("transform").value()
                                               : part.attribute(name.c_str()).value();
    if (name == "transform")
      standing = standing.substr(10, standing.size() - 11);  // translate(...)
    EXPECT_EQ(standing, frames.front()) << part.attribute("id").value();
  }
  EXPECT_EQ(animated, (std::set<std::string>{"link-slot", "crank", "connecting-rod", "return-crank",
                                             "eccentric-rod", "link", "radius-rod",
                                             "combination-lever", "union-link", "crosshead-arm",
                                             "pin-G", "pin-D", "pin-H", "valve"}));

  // The first frame is the pose at crank 0 on the picture's scale.
  study::PosedGear gear(data::defaults());
  gear::GearPose pose = gear.pose(15, 0);
  auto expect_points = [&](const char* id, std::vector<gear::Point> joints) {
    std::vector<double> drawn =
        numbers_in(svg.find_child_by_attribute("id", id).attribute("points").value());
    ASSERT_EQ(drawn.size(), 2 * joints.size()) << id;
    for (std::size_t k = 0; k < joints.size(); ++k) {
      EXPECT_NEAR(drawn[2 * k], on_screen(joints[k]).first, 5e-4) << id << k;
      EXPECT_NEAR(drawn[2 * k + 1], on_screen(joints[k]).second, 5e-4) << id << k;
    }
  };
  pugi::xml_node gear_group = svg.find_child_by_attribute("g", "stroke", "#0000AA");
  svg = gear_group;
  expect_points("crank", {pose.A, pose.B});
  expect_points("eccentric-rod", {pose.O, pose.R});
  expect_points("radius-rod", {pose.J, pose.E});
  expect_points("combination-lever", {pose.E, pose.G, pose.S});
  expect_points("crosshead-arm", {pose.C, pose.D1, pose.D});
  std::vector<double> die =
      numbers_in(svg.find_child_by_attribute("id", "pin-H").attribute("transform").value());
  ASSERT_EQ(die.size(), 2u);
  EXPECT_NEAR(die[0], on_screen(pose.H).first, 5e-4);
  EXPECT_NEAR(die[1], on_screen(pose.H).second, 5e-4);
}

// A slide valve moves on the screen against the sign of its travel, a piston valve with it.
TEST(SvgMotion, ValveMovesAsThePictureMovesIt) {
  for (int piston : {1, -1}) {
    data::locodata set = data::defaults();
    set.piston = static_cast<std::int16_t>(piston);
    Motion motion;
    animate(motion, set, 15);
    ASSERT_TRUE(motion.parsed);
    pugi::xml_node valve = motion.doc.select_node("//*[@id='valve']").node();
    std::vector<std::string> frames =
        frames_of(valve.child("animateTransform").attribute("values").value());
    study::PosedGear gear(set);
    for (int frame : {0, 45}) {
      double v = gear.pose(15, 2 * frame).valve_travel;
      EXPECT_NEAR(numbers_in(frames.at(frame)).at(0), piston * v * 30 / 0.594, 5e-4);
    }
  }
}
