// The report's motion exports end to end: poses against the moving picture and the results
// file of the interactive program, and the CAD drawing read back by a CAD library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "support/screen_shot.h"

namespace {

constexpr int blue = 1;

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream words(line);
  for (std::string word; std::getline(words, word, separator);) fields.push_back(word);
  return fields;
}

using Row = std::map<std::string, double>;

std::vector<Row> csv_rows(const std::vector<std::string>& lines) {
  std::vector<Row> rows;
  if (lines.empty()) return rows;
  std::vector<std::string> names = split(lines[0], ',');
  for (std::size_t r = 1; r < lines.size(); ++r) {
    std::vector<std::string> fields = split(lines[r], ',');
    Row row;
    for (std::size_t k = 0; k < names.size() && k < fields.size(); ++k)
      row[names[k]] = std::stod(fields[k]);
    rows.push_back(row);
  }
  return rows;
}

// The moving picture's pixel of a gear point of the default set: scale 640 / (4 ab + db + cs),
// offset 2 ab + cs, row 200 on the line of stroke, each coordinate truncated.
int column_of(double x) { return static_cast<int>((x + 14.5) * (640.0 / 57)); }
int row_of(double y) { return static_cast<int>(200 - y * (640.0 / 57)); }

}  // namespace

// Frames 1, 46, 91 and 136 of the picture at 15 degrees are cranks 0, 90, 180 and 270. Every
// joint the picture draws a line to is a blue pixel where the poses put it, and the circles
// of radius 2 about the crosshead, the valve spindle pin and the die are where the poses
// put those.
TEST(MotionExport, PosesAreWhereTheMovingPictureDrawsTheGear) {
  HeadlessFolder folder;
  HeadlessRun picture = folder.run(
      R"(  NM15\r\w200;x99\r )",
      {"--shots", "shots", "--frame", "1", "--frame", "46", "--frame", "91", "--frame", "136"});
  ASSERT_EQ(picture.status, 0) << picture.err;
  HeadlessRun poses = folder.run_program(
      WALSCHAERTS_REPORT, {"--angles", "15", "--poses", "poses.csv", "--step", "90"});
  ASSERT_EQ(poses.status, 0) << poses.err;
  std::vector<Row> rows = csv_rows(poses.lines("poses.csv"));
  ASSERT_EQ(rows.size(), 5u);
  for (int quarter = 0; quarter < 4; ++quarter) {
    SCOPED_TRACE("crank " + std::to_string(90 * quarter));
    Shot frame = read_shot(picture.folder / "shots" /
                           ("frame-" + std::to_string(45 * quarter + 1) + ".png"));
    const Row& row = rows[quarter];
    for (const char* joint : {"A", "B", "D", "C", "O", "R", "Q", "T", "J", "E", "G", "S"}) {
      int px = column_of(row.at(std::string(joint) + "_x"));
      int py = row_of(row.at(std::string(joint) + "_y"));
      EXPECT_EQ(frame.at(px, py), blue) << joint << " at (" << px << ", " << py << ")";
    }
    for (const char* pin : {"D", "G", "H"}) {
      int px = column_of(row.at(std::string(pin) + "_x"));
      int py = row_of(row.at(std::string(pin) + "_y"));
      for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
        EXPECT_EQ(frame.at(px + dx, py + dy), blue)
            << pin << " circle at (" << px << ", " << py << ")";
    }
  }
}

TEST(MotionExport, ValveTravelAndCrossheadAreThoseOfTheResultsFile) {
  HeadlessFolder folder;
  HeadlessRun interactive = folder.run("  NO15\\r99\\r ");
  ASSERT_EQ(interactive.status, 0) << interactive.err;
  HeadlessRun poses = folder.run_program(WALSCHAERTS_REPORT, {"--angles", "15", "--poses", "-"});
  ASSERT_EQ(poses.status, 0) << poses.err;
  std::vector<Row> rows = csv_rows(split(poses.out, '\n'));
  std::vector<std::string> results = interactive.lines("results");
  ASSERT_EQ(results.size(), 362u);
  ASSERT_EQ(rows.size(), 361u) << "standard output holds the poses alone";
  for (int crank = 0; crank <= 360; ++crank) {
    std::istringstream line(results[crank + 1]);
    double piston = 0, travel = 0;
    line >> piston >> travel;
    ASSERT_NEAR(rows[crank].at("D_x"), piston, 5e-7) << crank;
    ASSERT_NEAR(rows[crank].at("valve_travel"), travel, 5e-7) << crank;
  }
}

// The drawing read back by ezdxf: nothing to recover or fix, the layers and entities the
// drawing is made of, and rods whose ends are the pose's joints.
TEST(MotionExport, DxfReadsBackCleanAndHoldsThePose) {
  HeadlessFolder folder;
  folder.write("read_back.py", R"(import json, sys
from collections import Counter
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
audit = doc.audit()
lines = {}
for e in doc.modelspace().query("LINE"):
    lines.setdefault(e.dxf.layer, []).append([list(e.dxf.start)[:2], list(e.dxf.end)[:2]])
arcs = [[e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        for e in doc.modelspace().query("ARC")]
print(json.dumps({
    "version": doc.dxfversion,
    "recovered": len(auditor.errors) + len(auditor.fixes),
    "audit": len(audit.errors) + len(audit.fixes),
    "layers": sorted(layer.dxf.name for layer in doc.layers),
    "counts": {k[0] + " " + k[1]: n for k, n in
               Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace()).items()},
    "lines": lines, "arcs": arcs}))
)");
  HeadlessRun drawn =
      folder.run_program(WALSCHAERTS_REPORT, {"--angles", "15", "--dxf", "gear.dxf", "--crank",
                                              "90", "--poses", "poses.csv", "--step", "90"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  HeadlessRun read = folder.run_program("/usr/bin/python3", {"read_back.py", "gear.dxf"});
  ASSERT_EQ(read.status, 0) << read.err << " (needs python3-ezdxf)";
  nlohmann::json dxf = nlohmann::json::parse(read.out);
  EXPECT_EQ(dxf["version"], "AC1009");
  EXPECT_EQ(dxf["recovered"], 0);
  EXPECT_EQ(dxf["audit"], 0);
  std::vector<std::string> layers = dxf["layers"];
  for (const char* layer : {"LINE_OF_STROKE", "CRANK", "CONNECTING_ROD", "RETURN_CRANK",
                            "ECCENTRIC_ROD", "LINK", "LINK_SLOT", "LIFT_ARM", "RADIUS_ROD",
                            "COMBINATION_LEVER", "UNION_LINK", "CROSSHEAD_ARM", "PINS"})
    EXPECT_NE(std::find(layers.begin(), layers.end(), layer), layers.end()) << layer;
  // The default set has no crosshead arm (dd1 and d1c are 0): no lines of no length.
  nlohmann::json expected_counts = {
      {"LINE LINE_OF_STROKE", 1},    {"LINE CRANK", 1},         {"LINE CONNECTING_ROD", 1},
      {"LINE RETURN_CRANK", 1},      {"LINE ECCENTRIC_ROD", 1}, {"LINE LINK", 1},
      {"ARC LINK_SLOT", 1},          {"LINE LIFT_ARM", 1},      {"LINE RADIUS_ROD", 1},
      {"LINE COMBINATION_LEVER", 1}, {"LINE UNION_LINK", 1},    {"CIRCLE PINS", 13}};
  EXPECT_EQ(dxf["counts"], expected_counts);

  const Row pose = csv_rows(drawn.lines("poses.csv")).at(1);
  ASSERT_EQ(pose.at("crank"), 90);
  auto expect_line = [&](const char* layer, const char* from, const char* to) {
    const nlohmann::json& ends = dxf["lines"][layer][0];
    EXPECT_DOUBLE_EQ(ends[0][0].get<double>(), pose.at(std::string(from) + "_x")) << layer;
    EXPECT_DOUBLE_EQ(ends[0][1].get<double>(), pose.at(std::string(from) + "_y")) << layer;
    EXPECT_DOUBLE_EQ(ends[1][0].get<double>(), pose.at(std::string(to) + "_x")) << layer;
    EXPECT_DOUBLE_EQ(ends[1][1].get<double>(), pose.at(std::string(to) + "_y")) << layer;
  };
  expect_line("CONNECTING_ROD", "B", "D");
  expect_line("ECCENTRIC_ROD", "O", "R");
  expect_line("RADIUS_ROD", "J", "E");
  expect_line("COMBINATION_LEVER", "S", "E");
  const nlohmann::json& slot = dxf["arcs"][0];
  EXPECT_DOUBLE_EQ(slot[0].get<double>(), pose.at("Z_x"));
  EXPECT_DOUBLE_EQ(slot[1].get<double>(), pose.at("Z_y"));
  EXPECT_DOUBLE_EQ(slot[2].get<double>(), 20.625);  // eh
}
