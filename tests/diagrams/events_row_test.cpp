#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "diagrams/events_row.h"

namespace {

constexpr double os = 4;
constexpr double lap = 0.5;

// Heap tables of exactly 361 entries, so a read past entry 360 is caught by the sanitizer.
struct Tables {
  std::vector<double> p = std::vector<double>(361, 0.0);
  std::vector<double> v = std::vector<double>(361, 0.0);
  gear::ValveEvents events() const { return gear::valve_events(p.data(), v.data(), os, lap); }
};

// The piston from -os at entry 0 to +os at 180 and back, in even steps.
Tables stepped_piston() {
  Tables t;
  for (int i = 0; i <= 360; ++i) t.p[i] = -os + 2 * os * (i <= 180 ? i : 360 - i) / 180;
  return t;
}

TEST(EventsRow, FiguresWordsAndColumns) {
  Tables t = stepped_piston();
  double front[] = {1.0, 2.0, 3.0, 2.5, 0.5};
  for (int i = 0; i < 5; ++i) t.v[i] = front[i];
  for (int i = 180; i <= 360; ++i) t.v[i] = 1 + 0.01 * (i - 180);
  std::string row = diagrams::events_row(t.events(), 1.2345);
  EXPECT_EQ(row,
            "     "
            "    0.500    2.500      2.2    0.500     none     none    1.234");

  t.v[0] = t.v[1] = 0.25;
  row = diagrams::events_row(t.events(), std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(row,
            "     "
            "   -0.250   -0.250 div by 0    0.500     none     none       --");

  // Figures too wide for their field widen the row and are never cut.
  row = diagrams::events_row(t.events(), 1e12);
  EXPECT_EQ(row.substr(row.size() - 17), "1000000000000.000");
}

}  // namespace
