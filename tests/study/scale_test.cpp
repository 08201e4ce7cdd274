// The same gear in any unit: the built-in set scaled gives the same angles and percentages,
// and its lengths in proportion.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "data/fields.h"
#include "data/locodata.h"
#include "study/study.h"

namespace {

// Every length times `factor`, with all the digits a double holds (the data file's six
// decimals would round a small gear's).
data::locodata scaled(double factor) {
  data::locodata set = data::defaults();
  // The table of length fields decides what is scaled; angles and other figures keep their values.
  // A length missing from it would keep its old size and put the gear out of proportion.
  for (const data::LengthField& length : data::length_fields) set.*length.field *= factor;
  return set;
}

study::Results sweep(const data::locodata& set) {
  study::Definition definition;
  definition.set = set;
  // Counts in whole degrees, so each of the 19 angles is exact and the same in every run.
  for (int angle = -45; angle <= 45; angle += 5) definition.angles.push_back(angle);
  return study::run(definition);
}

void expect_close(double expected, double actual, const std::string& what) {
  // The tolerance is relative: an expected 50 allows 5e-8 either way, and an expected 0 allows
  // only 0. A NaN fails, since no comparison with it holds.
  EXPECT_LE(std::fabs(actual - expected), 1e-9 * std::fabs(expected)) << what;
}

// Compares figures that may be absent: both must be there or neither. `unit` is the scale the
// actual figure carries, the factor for a length and 1 for a percentage.
void expect_close(const std::optional<double>& expected, const std::optional<double>& actual,
                  double unit, const std::string& what) {
  ASSERT_EQ(expected.has_value(), actual.has_value()) << what;
  if (expected) expect_close(*expected, *actual / unit, what);
}

TEST(Scale, TheBuiltInSetInAnyUnitGivesTheSameEvents) {
  // The reference at the built-in size. Below, lengths are divided by the factor before they are
  // compared, while angles and percentages are compared as they are.
  const study::Results unit = sweep(data::defaults());
  for (double factor : {0.001, 0.003, 0.01, 1.0, 25.4, 1000.0}) {
    SCOPED_TRACE(factor);
    study::Results results = sweep(scaled(factor));
    expect_close(unit.setup.b, results.setup.b, "b");
    expect_close(unit.setup.zr, results.setup.zr / factor, "zr");
    expect_close(unit.setup.incl, results.setup.incl, "incl");
    expect_close(unit.setup.wmid, results.setup.wmid, "wmid");
    expect_close(unit.setup.mean_valve, results.setup.mean_valve / factor, "mean valve");
    expect_close(unit.setup.swing_front, results.setup.swing_front, "swing front");
    expect_close(unit.setup.swing_back, results.setup.swing_back, "swing back");
    // The loop indexes both lists by the same number, so a difference in size has to end the test
    // first.
    ASSERT_EQ(results.notches.size(), unit.notches.size());
    for (std::size_t i = 0; i < unit.notches.size(); ++i) {
      const study::AngleReport& a = unit.notches[i].events;
      const study::AngleReport& b = results.notches[i].events;
      std::string at = "at " + std::to_string(a.angle) + ": ";
      expect_close(a.maxdie, b.maxdie / factor, at + "maxdie");
      // Goes through the front and back ends with the same checks; x is the reference and y the
      // scaled gear. Lead and port are lengths, the other three are percentages of the stroke.
      for (auto [end, x, y] :
           {std::tuple{"front ", &a.front, &b.front}, std::tuple{"back ", &a.back, &b.back}}) {
        expect_close(x->lead, y->lead, factor, at + end + "lead");
        expect_close(x->port, y->port, factor, at + end + "port");
        expect_close(x->cutoff, y->cutoff, 1, at + end + "cutoff");
        expect_close(x->release, y->release, 1, at + end + "release");
        expect_close(x->compression, y->compression, 1, at + end + "compression");
      }
    }
  }
}

}  // namespace
