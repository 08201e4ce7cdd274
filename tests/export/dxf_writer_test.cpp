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
  exports::DxfDrawing drawing;
  drawing.add_layer("RODS", 5);
  const double x1 = 1e-17, y1 = -0.1, x2 = 123456789.125, y2 = 1.0 / 3;
  drawing.line("RODS", x1, y1, x2, y2);
  std::ostringstream out;
  drawing.write(out);
  std::istringstream in(out.str());
  std::vector<std::pair<std::string, std::string>> groups;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);)
    groups.emplace_back(code, value);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.back(), (std::pair<std::string, std::string>{"0", "EOF"}));

  std::size_t line = 0;
  while (line < groups.size() && groups[line].second != "LINE") ++line;
  ASSERT_LT(line + 7, groups.size());
  EXPECT_EQ(groups[line + 1], (std::pair<std::string, std::string>{"8", "RODS"}));
  std::pair<const char*, double> expected[] = {{"10", x1}, {"20", y1}, {"30", 0},
                                               {"11", x2}, {"21", y2}, {"31", 0}};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(groups[line + 2 + k].first, expected[k].first);
    const std::string& value = groups[line + 2 + k].second;
    EXPECT_EQ(value.find_first_of("eE"), std::string::npos) << value;
    EXPECT_EQ(std::stod(value), expected[k].second) << value;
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
