#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "diagrams/valve_events.h"

namespace {

constexpr double os = 4;
constexpr double lap = 0.5;

// Heap tables of exactly 361 entries, so a read past entry 360 is caught by the sanitizer.
struct Tables {
  std::vector<double> p = std::vector<double>(361, 0.0);
  std::vector<double> v = std::vector<double>(361, 0.0);
  diagrams::ValveEvents events(double half_stroke = os, double lp = lap) const {
    return diagrams::valve_events(p.data(), v.data(), half_stroke, lp);
  }
};

// The piston from -os at entry 0 to +os at 180 and back, in even steps.
Tables stepped_piston() {
  Tables t;
  for (int i = 0; i <= 360; ++i) t.p[i] = -os + 2 * os * (i <= 180 ? i : 360 - i) / 180;
  return t;
}

TEST(ValveEvents, FrontStrokeOpensPeaksAndClosesOnAnEntry) {
  Tables t = stepped_piston();
  double front[] = {1.0, 2.0, 3.0, 2.5, 0.5};  // closes exactly on entry 4: |v| = lap
  for (int i = 0; i < 5; ++i) t.v[i] = front[i];
  diagrams::ValveEvents e = t.events();
  EXPECT_DOUBLE_EQ(e.front.lead.value, 0.5);
  EXPECT_EQ(e.front.peak_index, 2);
  EXPECT_DOUBLE_EQ(e.front.port.value, 2.5);
  EXPECT_EQ(e.front.closing_index, 4);
  EXPECT_DOUBLE_EQ(e.front.closing_position, t.p[4]);
  EXPECT_DOUBLE_EQ(e.front.cutoff.value, (os + t.p[4]) / os / 2 * 100);
}

TEST(ValveEvents, ValvePastItsPeakAtDeadCentreGivesThePortEqualToTheLead) {
  Tables t = stepped_piston();
  t.v[180] = -1.0;
  t.v[181] = -0.75;
  t.v[182] = -0.25;  // crosses the lap between 181 and 182
  diagrams::ValveEvents e = t.events();
  EXPECT_DOUBLE_EQ(e.back.lead.value, 0.5);
  EXPECT_TRUE(e.back.port.found());
  EXPECT_DOUBLE_EQ(e.back.port.value, e.back.lead.value);
  EXPECT_EQ(e.back.closing_index, 182);
  double c = t.p[181] + (0.75 - lap) * (t.p[182] - t.p[181]) / 0.5;
  EXPECT_DOUBLE_EQ(e.back.closing_position, c);
  EXPECT_DOUBLE_EQ(e.back.cutoff.value, 100 - (os + c) / os / 2 * 100);
}

TEST(ValveEvents, SearchesThatReachEntry360AreNotReached) {
  // Back stroke: |v| still growing at entry 360.
  Tables growing = stepped_piston();
  for (int i = 180; i <= 360; ++i) growing.v[i] = 1 + 0.01 * (i - 180);
  diagrams::ValveEvents e = growing.events();
  EXPECT_EQ(e.back.port.status, diagrams::EventStatus::not_reached);
  EXPECT_EQ(e.back.cutoff.status, diagrams::EventStatus::not_reached);
  EXPECT_EQ(e.back.closing_index, 360);

  // Front stroke: a zero lap that |v| never falls to (the valve never crosses its mean).
  Tables above = stepped_piston();
  for (int i = 0; i <= 360; ++i) above.v[i] = 2 + std::sin(i * 3.141592653589793 / 180);
  e = above.events(os, 0);
  EXPECT_TRUE(e.front.port.found());
  EXPECT_EQ(e.front.peak_index, 90);
  EXPECT_EQ(e.front.cutoff.status, diagrams::EventStatus::not_reached);
}

TEST(ValveEvents, ZeroDivisorsAreFlagged) {
  Tables t = stepped_piston();
  t.v[0] = t.v[1] = 0.25;  // never opens; the closing pair has equal travel
  t.v[180] = 1;
  t.v[181] = 0;
  diagrams::ValveEvents e = t.events();
  EXPECT_DOUBLE_EQ(e.front.lead.value, -0.25);
  EXPECT_DOUBLE_EQ(e.front.port.value, -0.25);
  EXPECT_EQ(e.front.cutoff.status, diagrams::EventStatus::zero_divisor);
  EXPECT_TRUE(e.back.cutoff.found());

  e = t.events(0);  // no half stroke
  EXPECT_EQ(e.back.cutoff.status, diagrams::EventStatus::zero_divisor);
}

TEST(EventsRow, FiguresWordsAndColumns) {
  Tables t = stepped_piston();
  double front[] = {1.0, 2.0, 3.0, 2.5, 0.5};
  for (int i = 0; i < 5; ++i) t.v[i] = front[i];
  for (int i = 180; i <= 360; ++i) t.v[i] = 1 + 0.01 * (i - 180);
  std::string row = events_row(t.events(), 1.2345);
  EXPECT_EQ(row,
            "     "
            "    0.500    2.500      2.2    0.500     none     none    1.234");

  t.v[0] = t.v[1] = 0.25;
  row = events_row(t.events(), std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(row,
            "     "
            "   -0.250   -0.250 div by 0    0.500     none     none       --");

  // Figures too wide for their field widen the row and are never cut.
  row = events_row(t.events(), 1e12);
  EXPECT_EQ(row.substr(row.size() - 17), "1000000000000.000");
}

}  // namespace
