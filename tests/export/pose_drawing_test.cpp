#include "export/pose_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gear/pose.h"
#include "study/gear_pose.h"

namespace {

struct Line {
  std::string layer;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The LINE entities of a drawing, read back group by group.
std::vector<Line> lines_of(const exports::DxfDrawing& drawing) {
  std::ostringstream text;
  drawing.write(text);
  std::istringstream in(text.str());
  std::vector<Line> lines;
  bool in_line = false;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    if (code == "0") {
      in_line = value == "LINE";
      if (in_line) lines.emplace_back();
      continue;
    }
    if (!in_line) continue;
    Line& line = lines.back();
    if (code == "8") line.layer = value;
    if (code == "10") line.x1 = std::stod(value);
    if (code == "20") line.y1 = std::stod(value);
    if (code == "11") line.x2 = std::stod(value);
    if (code == "21") line.y2 = std::stod(value);
  }
  return lines;
}

std::vector<Line> on_layer(const std::vector<Line>& lines, const std::string& layer) {
  std::vector<Line> found;
  for (const Line& line : lines)
    if (line.layer == layer) found.push_back(line);
  return found;
}

}  // namespace

// The lever is drawn from its foot S to the farther of E and G (E for piston valves, G for
// slide valves, whose E lies between them); a crosshead arm of no length is left out, one
// with both offsets is two lines D-D1-C.
TEST(PoseDrawing, LeverReachesItsFartherPinAndTheCrossheadArmOnlyWhereItIs) {
  struct Case {
    int piston;
    double dd1, d1c;
    bool lever_to_e;
    std::size_t arm_lines;
  } cases[] = {{1, 0, 0, true, 0}, {-1, 0, 0, false, 0}, {1, 0.5, 1.25, true, 2}};
  for (const Case& c : cases) {
    data::locodata set = data::defaults();
    set.piston = static_cast<std::int16_t>(c.piston);
    set.dd1 = c.dd1;
    set.d1c = c.d1c;
    study::PosedGear gear(set);
    gear::GearPose pose = gear.pose(15, 60);
    std::vector<Line> lines = lines_of(exports::pose_drawing(set, pose));
    SCOPED_TRACE("piston " + std::to_string(c.piston) + ", dd1 " + std::to_string(c.dd1));

    std::vector<Line> lever = on_layer(lines, "COMBINATION_LEVER");
    ASSERT_EQ(lever.size(), 1u);
    gear::Point end = c.lever_to_e ? pose.E : pose.G;
    EXPECT_EQ(lever[0].x1, pose.S.x);
    EXPECT_EQ(lever[0].y1, pose.S.y);
    EXPECT_EQ(lever[0].x2, end.x);
    EXPECT_EQ(lever[0].y2, end.y);

    std::vector<Line> arm = on_layer(lines, "CROSSHEAD_ARM");
    ASSERT_EQ(arm.size(), c.arm_lines);
    if (c.arm_lines == 2) {
      EXPECT_EQ(arm[0].x1, pose.D.x);
      EXPECT_EQ(arm[0].x2, pose.D1.x);
      EXPECT_EQ(arm[1].x2, pose.C.x);
      EXPECT_EQ(arm[1].y2, -1.25);
    }
  }
}

// Where the lap gives the link no half angle the picture draws no slot and runs the link's
// tail to P's place on the arc: the drawing does the same.
TEST(PoseDrawing, NoHalfAngleNoSlotAndTheLinkRunsToTheTrunnion) {
  data::locodata set = data::defaults();
  set.lap = 0.1;
  study::PosedGear gear(set);
  ASSERT_TRUE(std::isnan(gear::slot_half_angle(set)));
  gear::GearPose pose = gear.pose(15, 60);
  exports::DxfDrawing drawing = exports::pose_drawing(set, pose);
  std::ostringstream text;
  drawing.write(text);
  EXPECT_EQ(text.str().find("\nARC\n"), std::string::npos);
  std::vector<Line> link = on_layer(lines_of(drawing), "LINK");
  ASSERT_EQ(link.size(), 1u);
  EXPECT_NEAR(link[0].x2, pose.P.x, 1e-9);
  EXPECT_NEAR(link[0].y2, pose.P.y, 1e-9);
}

// A crank angle between whole degrees is solved where it falls: the crank pin at that angle
// on its circle and the gear closed there (the union link its length, the die on the slot),
// the pose in a block named by the angle; at a whole degree the pose is the solution's own.
TEST(PoseDrawing, FractionalCranksAreSolvedWhereTheyFall) {
  data::locodata set = data::defaults();
  study::PosedGear gear(set);
  for (double crank : {45.5, -200.25}) {
    double angle = crank < 0 ? -15 : 15;
    gear::GearPose pose = gear.pose_at(angle, crank);
    double theta = crank * 3.141592653589793 / 180;
    EXPECT_NEAR(pose.B.x, set.db - set.ab * std::cos(theta), 1e-12) << crank;
    EXPECT_NEAR(pose.B.y, -set.ab * std::sin(theta), 1e-12) << crank;
    EXPECT_NEAR(std::hypot(pose.S.x - pose.C.x, pose.S.y - pose.C.y), set.cs, 1e-9) << crank;
    EXPECT_NEAR(std::hypot(pose.H.x - pose.Z.x, pose.H.y - pose.Z.y), set.eh, 1e-3) << crank;
    // Between its whole neighbours.
    double below = gear.pose(angle, static_cast<int>(std::floor(crank))).D.x;
    double above = gear.pose(angle, static_cast<int>(std::ceil(crank))).D.x;
    EXPECT_GT(pose.D.x, std::min(below, above)) << crank;
    EXPECT_LT(pose.D.x, std::max(below, above)) << crank;
  }
  gear::GearPose whole = gear.pose_at(15, 90.0), table = gear.pose(15, 90);
  EXPECT_EQ(whole.G.x, table.G.x);
  EXPECT_EQ(whole.H.y, table.H.y);

  exports::DxfDrawing drawing =
      exports::gear_drawing(set, {{45.5, gear.pose_at(15, 45.5)}, {-90, gear.pose(-15, -90)}}, {});
  std::ostringstream text;
  drawing.write(text);
  EXPECT_NE(text.str().find("\nPOSE_CRANK_45_5\n"), std::string::npos);
  EXPECT_NE(text.str().find("\nPOSE_CRANK_-90\n"), std::string::npos);
}
