/*
 * Pins down how input::leading_double turns the start of a text into a double. A table settles
 * which prefixes count and that 0 comes back when none does, then 20000 generated decimals are
 * compared with std::from_chars.
 */
#include "input/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

namespace {

TEST(NumberText, ReadsTheFixedSyntaxOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"-", 0},
      {".", 0},
      {"-.", 0},
      {"1.2.3", 1.2},
      {"-.5", -0.5},
      {"12.", 12},
      {"007.50", 7.5},
      {"1e5", 1},
      {"+1", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x1A", 0},
      {" 1", 0},
      {"0.1", 0.1},
      {"0.30000000000000004", 0.30000000000000004},
      {"2.2250738585072011e", 2.2250738585072011},
  };
  for (const Case& c : cases) EXPECT_EQ(input::leading_double(c.text), c.value) << c.text;
  EXPECT_EQ(input::leading_double(std::string(400, '9')), 0);  // beyond any double
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a negative zero needs its own check.
  EXPECT_TRUE(std::signbit(input::leading_double("-0")));
}

// Our reading has to give the very double the C++ library gives, on every host; checked here
// against the library where it has a floating-point from_chars.
TEST(NumberText, ReadsEveryDecimalAsTheLibraryDoes) {
  std::mt19937_64 random(13);
  std::uniform_int_distribution<int> length(1, 22);
  std::uniform_int_distribution<int> digit('0', '9');
  for (int n = 0; n < 20000; ++n) {
    std::string text = n % 2 ? "-" : "";
    // Each side gets 0 to 21 digits.
    int before = length(random) - 1, after = length(random) - 1;
    for (int i = 0; i < before; ++i) text += static_cast<char>(digit(random));
    // With no digit on either side, a point and one digit are still written, as in "-.7", so the
    // text always holds a number.
    if (after > 0 || before == 0) {
      text += '.';
      for (int i = 0; i < std::max(after, 1); ++i) text += static_cast<char>(digit(random));
    }
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
    ASSERT_EQ(input::leading_double(text), expected) << text;
  }
}

}  // namespace
