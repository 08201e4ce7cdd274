/*
 * Checks the table of joint positions that write_poses puts out, as CSV and as JSON. poses_text
 * solves a set of dimensions and returns the written text, and csv_rows turns the CSV form back
 * into one map per row, keyed by the header's names. The tests then hold those rows against the
 * gear solution itself, against the lengths of the rigid pieces and against the JSON form. Numbers
 * are mostly compared exactly, so they must survive being written and read again without losing a
 * bit.
 */
#include "export/poses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/shortest_number.h"
#include "gear/gear.h"
#include "gear/revolution.h"
#include "gear/set_up.h"

namespace {

// An empty line gives no fields, and an empty field after a trailing comma is dropped, because
// getline finds nothing left to read: "1,2," gives two fields, not three.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream words(line);
  for (std::string word; std::getline(words, word, ',');) fields.push_back(word);
  return fields;
}

// The rows of a CSV poses text as named numbers.
std::vector<std::map<std::string, double>> csv_rows(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // The header has to be taken off first: its names become the keys of the rows that follow.
  std::getline(in, line);
  std::vector<std::string> names = split(line);
  std::vector<std::map<std::string, double>> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> fields = split(line);
    // ASSERT_EQ cannot be used in a function that returns a value, so a row of the wrong length is
    // reported here and reading goes on.
    EXPECT_EQ(fields.size(), names.size()) << line;
    std::map<std::string, double> row;
    // Bounded by both sizes, so that a row already reported as too short or too long does not
    // index past either vector. A field that does not start with a number makes stod throw, which
    // fails the test.
    for (std::size_t k = 0; k < names.size() && k < fields.size(); ++k)
      row[names[k]] = std::stod(fields[k]);
    rows.push_back(row);
  }
  return rows;
}

// Builds a new PosedGear on each call, so no solved state passes from one text to the next.
// write_poses is found through the namespaces of its arguments and needs no qualifier.
std::string poses_text(const data::locodata& set, const std::vector<double>& angles, int step,
                       exports::PosesFormat format, data::Unit unit = data::Unit::none) {
  study::PosedGear gear(set);
  std::ostringstream out;
  write_poses(out, gear, angles, step, format, unit);
  return out.str();
}

// The sign of piston tells the valve type: -1 stands for a slide valve, and it also flips the side
// of E on which G lies.
data::locodata slide_valve_set() {
  data::locodata set = data::defaults();
  set.piston = -1;
  return set;
}

double distance(const std::map<std::string, double>& row, const std::string& a,
                const std::string& b) {
  // at() throws when a joint has no column, so a wrong name fails the test instead of measuring
  // from 0.
  return std::hypot(row.at(b + "_x") - row.at(a + "_x"), row.at(b + "_y") - row.at(a + "_y"));
}

}  // namespace

TEST(Poses, HeaderNamesEveryColumnAndEachAngleRunsItsOwnWay) {
  std::string text = poses_text(data::defaults(), {15, -15}, 10, exports::PosesFormat::csv);
  std::string header = text.substr(0, text.find('\n'));
  // rfind with position 0 can match only at the very start, so a result of 0 means that the header
  // begins with these names.
  EXPECT_EQ(header.rfind("lift_arm_angle,crank,A_x,A_y,B_x,B_y,D_x,D_y,D1_x,D1_y,C_x,C_y,", 0), 0u);
  EXPECT_NE(header.find(",J_x,J_y,S_x,S_y,G_x,G_y,valve_travel,connecting_rod_angle,"
                        "eccentric_rod_angle,link_angle,radius_rod_angle,combination_lever_angle"),
            std::string::npos);
  // The angle and the crank, 16 joints with x and y, the valve travel and five rod angles: 2 + 32
  // + 1 + 5 = 40 columns.
  EXPECT_EQ(split(header).size(), 2 + 16 * 2 + 1 + 5u);

  std::vector<std::map<std::string, double>> rows = csv_rows(text);
  // Both ends of the turn are written, so a step of 10 gives 360 / 10 + 1 = 37 rows for each lift
  // arm angle. The loop below indexes by this count and must not run when it is wrong.
  ASSERT_EQ(rows.size(), 2 * 37u);
  for (int k = 0; k < 37; ++k) {
    EXPECT_EQ(rows[k].at("lift_arm_angle"), 15);
    EXPECT_EQ(rows[k].at("crank"), 10 * k);
    // The second angle's rows follow the first's. As that angle is negative its crank counts down:
    // row 40 (k = 3) stands at -30.
    EXPECT_EQ(rows[37 + k].at("lift_arm_angle"), -15);
    EXPECT_EQ(rows[37 + k].at("crank"), -10 * k);
  }
}

// The rows hold what the gear solution itself leaves in its state, to the last bit.
TEST(Poses, RowsAtCrank0And90AreTheGearSolution) {
  data::locodata set = data::defaults();
  gear::GearSetUp gear = gear::set_up(set, std::nullopt);
  gear::GearState& g = gear.state;
  double mean = gear.mean_valve;
  std::vector<std::map<std::string, double>> rows =
      csv_rows(poses_text(set, {15}, 90, exports::PosesFormat::csv));
  // A step of 90 gives cranks 0, 90, 180, 270 and 360, so crank / 90 below is the index of the
  // row.
  ASSERT_EQ(rows.size(), 5u);
  double maxdie = 0;
  for (int crank : {0, 90}) {
    // calculate returns the x of G and leaves the other joints in g, overwriting those of the
    // crank before. The expected values must therefore be copied out after each call and before
    // the next.
    double xg = calculate(set, g, 1, 15, crank, &maxdie);
    const std::map<std::string, double>& row = rows[crank / 90];
    std::pair<const char*, double> expected[] = {{"B_x", g.xb},
                                                 {"B_y", g.yb},
                                                 {"D_x", g.posn_d[crank]},
                                                 {"C_x", g.xc},
                                                 {"O_x", g.xo},
                                                 {"O_y", g.yo},
                                                 {"R_x", g.xr},
                                                 {"R_y", g.yr},
                                                 {"Z_x", g.xz},
                                                 {"Z_y", g.yz},
                                                 {"H_x", g.xh},
                                                 {"H_y", g.yh},
                                                 {"E_x", g.xe},
                                                 {"E_y", g.ye},
                                                 {"S_x", g.xs},
                                                 {"S_y", g.ys},
                                                 {"T_x", g.xt},
                                                 {"T_y", g.yt},
                                                 {"G_x", xg},
                                                 {"P_x", 15},
                                                 {"P_y", 10},
                                                 {"Q_x", 24.875},
                                                 {"valve_travel", xg - mean}};
    // P and Q are given as plain constants for both cranks because they are fixed points of the
    // frame.
    for (auto [column, value] : expected)
      EXPECT_EQ(row.at(column), value) << column << " at crank " << crank;
  }
  EXPECT_EQ(rows[0].at("A_x"), 34);
  EXPECT_EQ(rows[0].at("D_x"), -4.25);
}

// Pairs joined by one rigid piece keep their distance all the way round, either way and for
// both valve types (the slide valve's E lies between S and G).
TEST(Poses, RigidPiecesKeepTheirLengthsRoundTheRevolution) {
  for (const data::locodata& set : {data::defaults(), slide_valve_set()}) {
    study::PosedGear gear(set);
    // The distance from R to Z is not a dimension of the set; the set-up works it out and keeps it
    // in its state.
    double zr = gear::set_up(set, std::nullopt).state.zr;
    // S to G is the one length that depends on the valve type: es - piston * eg is es - eg for
    // piston 1 and es + eg for piston -1.
    struct Pair {
      const char *a, *b;
      double length;
    } pairs[] = {{"A", "B", set.ab},
                 {"B", "D", set.db},
                 {"A", "O", set.ao},
                 {"O", "R", set.ro},
                 {"P", "R", set.pr},
                 {"P", "Z", set.eh},
                 {"R", "Z", zr},
                 {"C", "S", set.cs},
                 {"S", "E", set.es},
                 {"E", "G", set.eg},
                 {"S", "G", set.es - set.piston * set.eg},
                 {"E", "H", set.eh},
                 {"Q", "T", set.qt}};
    // Two angles at a step of 1 give 2 * 361 = 722 rows for each set. ASSERT_NEAR stops at the
    // first bad pair, which keeps one wrong joint from filling the log. The 1e-9 leaves room only
    // for rounding in the solution.
    for (const auto& row : csv_rows(poses_text(set, {15, -15}, 1, exports::PosesFormat::csv)))
      for (const Pair& pair : pairs)
        ASSERT_NEAR(distance(row, pair.a, pair.b), pair.length, 1e-9)
            << set.piston << " " << pair.a << pair.b << " at crank " << row.at("crank");
  }
}

TEST(Poses, JsonHoldsTheSameColumnsAndRowsAsCsv) {
  data::locodata set = data::defaults();
  std::vector<std::map<std::string, double>> csv =
      csv_rows(poses_text(set, {15, -7.5}, 30, exports::PosesFormat::csv));
  nlohmann::json json =
      nlohmann::json::parse(poses_text(set, {15, -7.5}, 30, exports::PosesFormat::json));
  // No unit was passed, so poses_text used Unit::none, which is written as null and not as an
  // empty text.
  EXPECT_TRUE(json["unit"].is_null());
  EXPECT_TRUE(json["frame"].contains("origin"));
  std::vector<std::string> columns = json["columns"];
  EXPECT_EQ(columns, exports::pose_columns());
  // The sizes must agree before the loops run: operator[] on a JSON array that is not const fills
  // it up with nulls instead of failing on an index past the end.
  ASSERT_EQ(json["rows"].size(), csv.size());
  // A JSON row is a plain array whose meaning comes from the place in columns, while a CSV row is
  // looked up by name. Matching both proves the order as well as the values.
  for (std::size_t r = 0; r < csv.size(); ++r)
    for (std::size_t k = 0; k < columns.size(); ++k)
      ASSERT_EQ(json["rows"][r][k].get<double>(), csv[r].at(columns[k])) << columns[k];
}

// The JSON carries the whole set, which reads back as the set the poses were made of, and
// the unit when one is known.
TEST(Poses, JsonCarriesTheSetAndTheUnit) {
  data::locodata set = slide_valve_set();
  // A length with many digits would show rounding on the way out; 11.0 / 16 is 0.6875, which a
  // double holds exactly.
  set.ro = 16.84536712;
  set.lap = 11.0 / 16;
  nlohmann::json json = nlohmann::json::parse(
      poses_text(set, {15}, 90, exports::PosesFormat::json, data::Unit::millimetres));
  EXPECT_EQ(json["unit"], "mm");
  const nlohmann::json& written = json["set"];
  EXPECT_EQ(written["name"], set.name);
  EXPECT_EQ(written["piston"], -1);
  // Going through the table of fields means that a length added to it is checked here without a
  // change to this test.
  for (const data::LengthField& length : data::length_fields)
    EXPECT_EQ(written[length.name].get<double>(), set.*length.field) << length.name;
  EXPECT_EQ(json["step"], 90);
}

// Each rod's direction is taken the way it points, so a revolution of a usual gear never
// carries it across the jump from 180 to -180.
TEST(Poses, RodAnglesRunSmoothlyRoundTheRevolution) {
  std::vector<std::map<std::string, double>> rows =
      csv_rows(poses_text(data::defaults(), {25, -25}, 1, exports::PosesFormat::csv));
  for (const char* rod : {"connecting_rod_angle", "eccentric_rod_angle", "link_angle",
                          "radius_rod_angle", "combination_lever_angle"})
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // This row would be compared with crank -360 or 360 of the lift arm angle before it, where
      // the link stands elsewhere and a large difference is no error.
      if (rows[r].at("crank") == 0) continue;  // the next angle's revolution begins
      // A crossing from 180 to -180 would show as a difference near 360, far above this limit of
      // 10 degrees for one degree of crank.
      ASSERT_LT(std::fabs(rows[r].at(rod) - rows[r - 1].at(rod)), 10) << rod;
    }
}

// Every number is written as the report writes its own: in its shortest form.
TEST(Poses, NumbersAreInTheReportsShortestForm) {
  std::string text = poses_text(data::defaults(), {15}, 45, exports::PosesFormat::csv);
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  int numbers = 0;
  while (std::getline(lines, line))
    for (const std::string& field : split(line)) {
      // Reading a field and writing it again must give the same text, so spare digits or another
      // notation fail even when the value is right.
      EXPECT_EQ(field, data::shortest(std::stod(field)));
      ++numbers;
    }
  // 360 / 45 + 1 = 9 rows of 40 columns. Without the count, a text with no rows would pass the
  // loop above unchecked.
  EXPECT_EQ(numbers, 9 * 40);
}
