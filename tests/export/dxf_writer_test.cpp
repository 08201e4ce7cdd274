#include "export/dxf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Coordinates go out as plain decimals that read back as the same doubles, with no exponent
// (which some readers of the format refuse).
TEST(DxfWriter, CoordinatesArePlainDecimalsThatReadBackExactly) {
  for (exports::DxfVersion version : {exports::DxfVersion::ac1015, exports::DxfVersion::r12}) {
    exports::DxfDrawing drawing;
    drawing.add_layer("RODS", 5);
    const double x1 = 1e-17, y1 = -0.1, x2 = 123456789.125, y2 = 1.0 / 3;
    drawing.line("RODS", x1, y1, x2, y2);
    std::ostringstream out;
    drawing.write(out, version);
    std::istringstream in(out.str());
    std::vector<std::pair<std::string, std::string>> groups;
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);)
      groups.emplace_back(code, value);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), (std::pair<std::string, std::string>{"0", "EOF"}));

    std::size_t line = 0;
    while (line < groups.size() && groups[line].second != "LINE") ++line;
    while (line < groups.size() && groups[line].first != "8") ++line;
    ASSERT_LT(line + 7, groups.size());
    EXPECT_EQ(groups[line], (std::pair<std::string, std::string>{"8", "RODS"}));
    if (version == exports::DxfVersion::ac1015) ++line;  // the subclass marker AcDbLine
    std::pair<const char*, double> expected[] = {{"10", x1}, {"20", y1}, {"30", 0},
                                                 {"11", x2}, {"21", y2}, {"31", 0}};
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(groups[line + 1 + k].first, expected[k].first);
      const std::string& value = groups[line + 1 + k].second;
      EXPECT_EQ(value.find_first_of("eE"), std::string::npos) << value;
      EXPECT_EQ(std::stod(value), expected[k].second) << value;
    }
  }
}

// The extents are the box of what is drawn: an arc's own sweep (the quarter points it passes
// and its ends), not its whole circle.
TEST(DxfWriter, ExtentsFollowAnArcsSweep) {
  struct Case {
    double start, end;
    double min_x, min_y, max_x, max_y;
  } cases[] = {
      {10, 80, std::cos(80 * M_PI / 180), std::sin(10 * M_PI / 180), std::cos(10 * M_PI / 180),
       std::sin(80 * M_PI / 180)},
      {-30, 30, std::cos(30 * M_PI / 180), -0.5, 1, 0.5},  // through 0
      {330, 30, std::cos(30 * M_PI / 180), -0.5, 1, 0.5},  // the same, given past a turn
      {60, 200, -1, std::sin(200 * M_PI / 180), 0.5, 1},   // through 90 and 180
      {30, 10, -1, -1, 1, 1},                              // all but 20 degrees
  };
  for (const Case& c : cases) {
    exports::DxfDrawing drawing;
    drawing.add_layer("SLOT", 6);
    drawing.arc("SLOT", 0, 0, 1, c.start, c.end);
    exports::DxfDrawing::Extents e = drawing.extents();
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    EXPECT_NEAR(e.min_x, c.min_x, 1e-12);
    EXPECT_NEAR(e.min_y, c.min_y, 1e-12);
    EXPECT_NEAR(e.max_x, c.max_x, 1e-12);
    EXPECT_NEAR(e.max_y, c.max_y, 1e-12);
  }
}

TEST(DxfWriter, RefusesBadLayersAndCoordinates) {
  exports::DxfDrawing drawing;
  EXPECT_THROW(drawing.add_layer("rods", 5), std::invalid_argument);
  EXPECT_THROW(drawing.add_layer("A B", 5), std::invalid_argument);
  drawing.add_layer("RODS", 5);
  EXPECT_THROW(drawing.add_layer("RODS", 3), std::invalid_argument);
  EXPECT_THROW(drawing.line("PINS", 0, 0, 1, 1), std::invalid_argument);
  drawing.circle("RODS", 0, 0, std::nan(""));
  std::ostringstream out;
  EXPECT_THROW(drawing.write(out), std::invalid_argument);
}
