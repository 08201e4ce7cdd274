#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/fields.h"
#include "data/locodata.h"
#include "data/set_check.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The built-in set with one length changed, and what the check says of it.
TEST(SetCheck, EachLengthIsCheckedByItsRuleAndTheBoundOfSize) {
  const std::string any = "; it must be a number from -100000000 to 100000000";
  const std::string length = "; it must be a length from 0.000001 to 100000000";
  const struct {
    const char* field;
    double value;
    std::string fault;  // empty: the set is kept
  } cases[] = {
      {"lap", nan, "lap is nan" + any},
      {"pw", nan, "pw is nan" + length},
      {"eh", -inf, "eh is -inf" + length},
      {"yg", inf, "yg is inf" + any},
      {"lap", 1e308, "lap is 1e+308" + any},
      {"ka", -1.5e8, "ka is -1.5e+08" + any},
      {"db", 1e8, ""},
      {"ab", 0, "ab is 0" + length},
      {"ab", 1e-7, "ab is 1e-07" + length},
      {"qt", -5.5, "qt is -5.5" + length},
      {"ro", -1, "ro is -1; it must be 0 (computed) or a length from 0.000001 to 100000000"},
      {"ro", 0, ""},      // computed
      {"lap", 0, ""},     // designed in the editing dialogue
      {"lap", -0.1, ""},  // the design's lap for a full cut-off
      {"dd1", -2, ""},    // offsets take either sign
      {"d1c", 0, ""},
      {"pk", -19, ""},
  };
  EXPECT_EQ(data::length_fault(data::defaults()), "");
  for (const auto& c : cases) {
    data::locodata set = data::defaults();
    set.*data::length_field_named(c.field)->field = c.value;
    EXPECT_EQ(data::length_fault(set), c.fault) << c.field << " " << c.value;
  }
}

}  // namespace
