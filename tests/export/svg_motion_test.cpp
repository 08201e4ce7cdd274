/*
 * Checks the animated SVG of the gear by parsing it and comparing its frames with poses solved
 * separately. animate fills an AnimatedSvg with the parsed document; frames_of splits an
 * animation's values into frames, and numbers_in reads the coordinates of one. A frame's index
 * times the step is the crank angle, counted downwards for a negative lift arm angle. The gear's y
 * points up and the screen's down, so y changes sign in each comparison.
 */
#include "export/svg_motion.h"

#include <gtest/gtest.h>

#include <iterator>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "gear/pose.h"
#include "study/gear_pose.h"
#include "support/svg_motion_document.h"

namespace {

using support::animate;
using support::AnimatedSvg;
using support::frames_of;
using support::numbers_in;

// A gear point in the SVG: the set's units, y downwards.
std::pair<double, double> on_screen(gear::Point p) { return {p.x, -p.y}; }

}  // namespace

TEST(SvgMotion, EveryMovingPartHasOneAnimationStartingAtCrankZero) {
  AnimatedSvg motion;
  animate(motion, data::defaults(), 15);
  ASSERT_TRUE(motion.parsed) << motion.parsed.description();
  pugi::xml_node svg = motion.doc.child("svg");

  std::set<std::string> animated;
  // Selects the elements that have an animation as a direct child. The texts of the crank readout
  // are left out, since they are animated too but are not parts of the gear.
  for (pugi::xpath_node found : svg.select_nodes(
           "//*[(animate or animateTransform) and not(ancestor::*[@id='crank-readout'])]")) {
    pugi::xml_node part = found.node();
    // A moving part without an id enters the set as an empty name, which makes the comparison with
    // the expected names fail.
    animated.insert(part.attribute("id").value());
    auto animations = part.select_nodes("animate|animateTransform");
    ASSERT_EQ(animations.size(), 1u) << part.attribute("id").value();
    pugi::xml_node animation = animations.first().node();
    EXPECT_STREQ(animation.attribute("repeatCount").value(), "indefinite");
    std::vector<std::string> frames = frames_of(animation.attribute("values").value());
    ASSERT_EQ(frames.size(), 361u) << "0 to 360 by 1 degree";
    // Crank 360 is crank 0 again, and the part as it stands is the first frame.
    EXPECT_EQ(frames.back(), frames.front());
    // A part moves either through its transform or through one of its own attributes, such as
    // points. The standing value is read from the same attribute, so that a viewer which plays no
    // animation shows crank 0.
    std::string name = animation.attribute("attributeName").value();
    std::string standing = name == "transform" ? part.attribute("transform").value()
                                               : part.attribute(name.c_str()).value();
    // The frames hold bare numbers, but the part's own attribute wraps them in translate(...). Its
    // first 10 characters and the closing bracket go: "translate(3 4)" has 14 characters, and the
    // 14 - 11 = 3 from position 10 are "3 4".
    if (name == "transform")
      standing = standing.substr(10, standing.size() - 11);  // translate(...)
    EXPECT_EQ(standing, frames.front()) << part.attribute("id").value();
  }
  // Comparing whole sets catches a part that has lost its animation as well as one that should
  // stand still.
  EXPECT_EQ(animated, (std::set<std::string>{"link-slot", "crank", "connecting-rod", "return-crank",
                                             "eccentric-rod", "link", "radius-rod",
                                             "combination-lever", "union-link", "crosshead-arm",
                                             "pin-G", "pin-D", "pin-H", "valve"}));

  // The first frame is the pose at crank 0 in the set's units.
  study::PosedGear gear(data::defaults());
  gear::GearPose pose = gear.pose(15, 0);
  // svg is captured by reference, so the lambda searches whatever node svg holds at the time of
  // the call. The size check returns from the lambda only, and the other parts are still compared
  // after a failure.
  auto expect_points = [&](const char* id, std::vector<gear::Point> joints) {
    std::vector<double> drawn =
        numbers_in(svg.find_child_by_attribute("id", id).attribute("points").value());
    ASSERT_EQ(drawn.size(), 2 * joints.size()) << id;
    for (std::size_t k = 0; k < joints.size(); ++k) {
      // The 5e-4 is half a unit of the third decimal, so coordinates rounded to three places pass.
      EXPECT_NEAR(drawn[2 * k], on_screen(joints[k]).first, 5e-4) << id << k;
      EXPECT_NEAR(drawn[2 * k + 1], on_screen(joints[k]).second, 5e-4) << id << k;
    }
  };
  // find_child_by_attribute looks at direct children only. svg has to be moved down to the group
  // that holds the drawn rods before expect_points is called, or the ids would not be found.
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
    AnimatedSvg motion;
    animate(motion, set, 15);
    ASSERT_TRUE(motion.parsed);
    pugi::xml_node valve = motion.doc.select_node("//*[@id='valve']").node();
    std::vector<std::string> frames =
        frames_of(valve.child("animateTransform").attribute("values").value());
    // The pose is solved from the same changed set, so both the travel and the expected direction
    // belong to this valve type.
    study::PosedGear gear(set);
    // With one frame for each degree, the frame's index is also its crank angle.
    for (int frame : {0, 90}) {
      double v = gear.pose(15, frame).valve_travel;
      // The valve is drawn in pixels, with 30 pixels for a port 0.594 wide. A travel of 0.0594
      // must move a piston valve by 3 and a slide valve by -3.
      EXPECT_NEAR(numbers_in(frames.at(frame)).at(0), piston * v * 30 / 0.594, 5e-4);
    }
  }
}

// The drawing is in the set's units: the viewBox holds the gear at every frame and the valve's
// band below it, and the scale bar and the title name the unit. The step, the length of a
// turn and the labels are the request's; the readout shows each frame's crank for its share
// of the turn.
TEST(SvgMotion, DrawingUnitsScaleBarReadoutAndRequest) {
  AnimatedSvg motion;
  // The request holds the step in degrees, the seconds for one turn, whether labels are drawn, and
  // the unit. The lift arm angle is negative, so the cranks below run from 0 to -360.
  animate(motion, data::defaults(), -15, {10, 2.5, true, data::Unit::millimetres});
  ASSERT_TRUE(motion.parsed);
  pugi::xml_node svg = motion.doc.child("svg");
  std::vector<double> box = numbers_in(svg.attribute("viewBox").value());
  ASSERT_EQ(box.size(), 4u);
  study::PosedGear gear(data::defaults());
  for (int crank = 0; crank >= -360; crank -= 10)
    for (gear::Point p : {gear.pose(-15, crank).B, gear.pose(-15, crank).E}) {
      // The viewBox is left, top, width and height, so the far edges are box[0] + box[2] and
      // box[1] + box[3].
      EXPECT_GE(p.x, box[0]);
      EXPECT_LE(p.x, box[0] + box[2]);
      EXPECT_GE(-p.y, box[1]);
      EXPECT_LE(-p.y, box[1] + box[3]);
    }
  pugi::xml_node band = svg.find_child_by_attribute("g", "id", "valve-band");
  // The six numbers are an SVG matrix: the first is the horizontal scale and the last the vertical
  // shift.
  std::vector<double> matrix = numbers_in(band.attribute("transform").value());
  ASSERT_EQ(matrix.size(), 6u);
  EXPECT_NEAR(matrix[0], 0.594 / 30, 1e-6) << "a port of 30 pixels is pw wide";
  // The band's own y of 340 is carried into the drawing's units by scale and shift. A greater y is
  // lower on the screen, hence the greater-than against the negated y of A.
  EXPECT_GT(matrix[5] + 340 * matrix[0], -gear.pose(-15, 0).A.y) << "the band lies below the gear";

  EXPECT_NE(std::string(svg.child_value("title")).find("millimetres"), std::string::npos);
  pugi::xml_node bar = svg.find_child_by_attribute("g", "id", "scale-bar");
  EXPECT_NE(std::string(bar.child_value("text")).find(" mm"), std::string::npos);

  pugi::xml_node crank = svg.select_node("//*[@id='crank']").node();
  EXPECT_STREQ(crank.child("animate").attribute("dur").value(), "2.5s");
  // A step of 10 gives 360 / 10 + 1 = 37 frames, the last one closing the turn.
  EXPECT_EQ(frames_of(crank.child("animate").attribute("values").value()).size(), 37u);
  pugi::xml_node readout = svg.find_child_by_attribute("g", "id", "crank-readout");
  std::vector<std::string> shown;
  for (pugi::xml_node text : readout.children("text")) shown.push_back(text.child_value());
  // One text fewer than there are frames: the closing frame is crank 0 again and needs no text of
  // its own.
  ASSERT_EQ(shown.size(), 36u);
  EXPECT_EQ(shown[1], "crank -10\u00b0");
  // The fourth text is visible from 3 / 36 = 0.083333 to 4 / 36 = 0.111111 of the turn, which are
  // the last two key times.
  pugi::xml_node fourth = *std::next(readout.children("text").begin(), 3);
  EXPECT_STREQ(fourth.child("animate").attribute("keyTimes").value(), "0;0.083333;0.111111");
  EXPECT_TRUE(svg.select_node("//*[@id='label-H']"));
  EXPECT_FALSE(svg.select_node("//*[@id='label-C']")) << "C stands on D with no crosshead arm";

  // Without a request the labels must be absent, so this drawing is made with the defaults.
  AnimatedSvg plain;
  animate(plain, data::defaults(), 15);
  EXPECT_FALSE(plain.doc.select_node("//*[@id='labels']"));
}
