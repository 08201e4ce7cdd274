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

// The drawing read back by ezdxf: what it recovered and what its audit found, the unit and
// the header's extents, the box of what is drawn (every line, circle, arc by its own sweep,
// polyline vertex and text's standing point), each inserted block's lines, labels and
// entity counts, and the vertices of each polyline on the envelope's layer.
constexpr const char* read_back_script = R"(import json, math, sys
from collections import Counter
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
audit = doc.audit()
box = []
def extend(x, y):
    global box
    box = [x, y, x, y] if not box else [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
def arc_box(e):
    c, r, a, b = e.dxf.center, e.dxf.radius, e.dxf.start_angle % 360, e.dxf.end_angle % 360
    sweep = (b - a) % 360
    for t in [a, b] + [q for q in (0, 90, 180, 270) if 0 < (q - a) % 360 < sweep]:
        extend(c.x + r * math.cos(math.radians(t)), c.y + r * math.sin(math.radians(t)))
def measure(entities):
    for e in entities:
        kind = e.dxftype()
        if kind == "LINE":
            extend(e.dxf.start.x, e.dxf.start.y); extend(e.dxf.end.x, e.dxf.end.y)
        elif kind == "CIRCLE":
            c, r = e.dxf.center, e.dxf.radius
            extend(c.x - r, c.y - r); extend(c.x + r, c.y + r)
        elif kind == "ARC":
            arc_box(e)
        elif kind == "TEXT":
            extend(e.dxf.insert.x, e.dxf.insert.y)
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            for p in e.points() if kind == "POLYLINE" else e.get_points("xy"):
                extend(p[0], p[1])
        elif kind == "INSERT":
            measure(doc.blocks[e.dxf.name])
msp = doc.modelspace()
measure(msp)
poses = {}
for insert in msp.query("INSERT"):
    block = doc.blocks[insert.dxf.name]
    lines = {}
    for e in block.query("LINE"):
        lines.setdefault(e.dxf.layer, []).append([e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
    poses[insert.dxf.name] = {
        "layer": insert.dxf.layer, "lines": lines,
        "labels": {e.dxf.text: [e.dxf.insert.x, e.dxf.insert.y] for e in block.query("TEXT")},
        "counts": {k[0] + " " + k[1]: n for k, n in Counter((e.dxftype(), e.dxf.layer) for e in block).items()}}
envelope = []
for e in msp:
    if e.dxf.layer == "ENVELOPE":
        points = e.points() if e.dxftype() == "POLYLINE" else e.get_points("xy")
        envelope.append([[p[0], p[1]] for p in points])
print(json.dumps({
    "version": doc.dxfversion,
    "recovered": len(auditor.errors) + len(auditor.fixes),
    "audit": len(audit.errors) + len(audit.fixes),
    "insunits": doc.header.get("$INSUNITS", None),
    "extents": list(doc.header["$EXTMIN"])[:2] + list(doc.header["$EXTMAX"])[:2],
    "drawn": box, "layers": sorted(layer.dxf.name for layer in doc.layers),
    "inserts": [e.dxf.name for e in msp.query("INSERT")],
    "die_sweeps": len(msp.query("ARC[layer=='DIE_SWEEP']")),
    "poses": poses, "envelope": envelope}))
)";

// Both versions of the drawing of four poses and the envelope: nothing to recover or fix,
// the unit where the version has one, extents that are the drawn box, a block per pose
// inserted once on its own layer, rods and labels at the pose's joints, and envelope
// polylines through every joint of the poses of the revolution.
TEST(MotionExport, DxfReadsBackCleanWithPosesLabelsAndEnvelope) {
  HeadlessFolder folder;
  folder.write("read_back.py", read_back_script);
  HeadlessRun posed = folder.run_program(
      WALSCHAERTS_REPORT, {"--angles", "15", "--poses", "poses.csv", "--step", "10"});
  ASSERT_EQ(posed.status, 0) << posed.err;
  std::vector<Row> rows = csv_rows(posed.lines("poses.csv"));
  ASSERT_EQ(rows.size(), 37u);
  const double pin = 4.25 / 20;

  struct Case {
    std::vector<std::string> options;
    const char* version;
    nlohmann::json insunits;
  } cases[] = {{{"--unit", "mm"}, "AC1015", 4},
               {{"--dxf-version", "r12", "--unit", "in"}, "AC1009", nullptr},
               {{}, "AC1015", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::vector<std::string> words = {"--angles", "15",         "--dxf",  "gear.dxf", "--crank",
                                      "0:270:90", "--envelope", "--step", "10"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    HeadlessRun drawn = folder.run_program(WALSCHAERTS_REPORT, words);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    HeadlessRun read = folder.run_program("/usr/bin/python3", {"read_back.py", "gear.dxf"});
    ASSERT_EQ(read.status, 0) << read.err << " (needs python3-ezdxf)";
    nlohmann::json dxf = nlohmann::json::parse(read.out);
    EXPECT_EQ(dxf["version"], c.version);
    EXPECT_EQ(dxf["recovered"], 0);
    EXPECT_EQ(dxf["audit"], 0);
    EXPECT_EQ(dxf["insunits"], c.insunits);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(dxf["extents"][k].get<double>(), dxf["drawn"][k].get<double>(), 1e-6) << k;

    std::vector<std::string> inserts = dxf["inserts"];
    EXPECT_EQ(inserts, (std::vector<std::string>{"POSE_CRANK_0", "POSE_CRANK_90", "POSE_CRANK_180",
                                                 "POSE_CRANK_270"}));
    for (int quarter = 0; quarter < 4; ++quarter) {
      const Row& row = rows[9 * quarter];
      const nlohmann::json& pose = dxf["poses"]["POSE_CRANK_" + std::to_string(90 * quarter)];
      SCOPED_TRACE(90 * quarter);
      EXPECT_EQ(pose["layer"], "POSE_CRANK_" + std::to_string(90 * quarter));
      EXPECT_EQ(pose["counts"]["CIRCLE PINS"], 13);
      EXPECT_EQ(pose["counts"]["TEXT LABELS"], 13);
      EXPECT_EQ(pose["counts"]["ARC LINK_SLOT"], 1);
      auto at = [&](const char* joint, double dx, double dy) {
        return std::vector<double>{row.at(std::string(joint) + "_x") + dx,
                                   row.at(std::string(joint) + "_y") + dy};
      };
      for (const char* joint : {"A", "B", "D", "C", "O", "R", "P", "H", "Q", "T", "E", "S", "G"}) {
        std::vector<double> label = pose["labels"][joint];
        std::vector<double> expected = at(joint, pin, pin);
        EXPECT_NEAR(label[0], expected[0], 1e-9) << joint;
        EXPECT_NEAR(label[1], expected[1], 1e-9) << joint;
      }
      std::vector<double> rod = pose["lines"]["CONNECTING_ROD"][0];
      std::vector<double> B = at("B", 0, 0), D = at("D", 0, 0);
      EXPECT_EQ(rod, (std::vector<double>{B[0], B[1], D[0], D[1]}));
    }

    // The envelope: every moving joint's place at every pose of the revolution is a vertex.
    EXPECT_EQ(dxf["die_sweeps"], 1);
    std::vector<std::vector<std::vector<double>>> paths = dxf["envelope"];
    for (const char* joint : {"B", "D", "O", "R", "Z", "H", "E", "J", "S", "G"})
      for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        double x = rows[r].at(std::string(joint) + "_x"), y = rows[r].at(std::string(joint) + "_y");
        bool found = std::any_of(paths.begin(), paths.end(), [&](const auto& path) {
          return std::any_of(path.begin(), path.end(), [&](const std::vector<double>& p) {
            return std::abs(p[0] - x) < 1e-9 && std::abs(p[1] - y) < 1e-9;
          });
        });
        EXPECT_TRUE(found) << joint << " at crank " << rows[r].at("crank");
      }
  }
}
