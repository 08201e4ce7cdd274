/*
 * Holds shortest and shortest_fixed to the text that std::to_chars gives, byte for byte. shortest
 * may choose an exponent, shortest_fixed writes the digits out in full. A table fixes chosen texts
 * first, then 20000 seeded rounds compare both functions with the library on three kinds of value.
 */
#include "data/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

std::string library_shortest(double value) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end);
}

std::string library_fixed(double value) {
  // The fixed form needs this room: 5e-324 alone takes 326 characters. to_chars writes no closing
  // NUL, so the string is cut at end.
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, end);
}

// A tie goes to the fixed form: 0.001 and 1e-03 both take 5 characters, while 1e-04 beats the 6 of
// 0.0001.
TEST(Shortest, FixedOrExponentWhicheverIsShorter) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {15, "15"},
      {-7.5, "-7.5"},
      {0.1, "0.1"},
      {1e20, "1e+20"},
      {1e-4, "1e-04"},
      {0.001, "0.001"},
      {1200, "1200"},
      {1.2e-6, "1.2e-06"},
      {123456789012345678.0, "123456789012345680"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {2.0 / 3, "0.6666666666666666"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(data::shortest(c.value), c.text) << c.text;
  EXPECT_EQ(data::shortest_fixed(1e-6), "0.000001");
  EXPECT_EQ(data::shortest_fixed(-1e20), "-100000000000000000000");
  EXPECT_EQ(data::shortest_fixed(12.5), "12.5");
}

// The report's CSV, poses and drawing have to print the same bytes on every host; checked
// against the C++ library's shortest forms where the library has them.
TEST(Shortest, PrintsAsTheLibraryDoes) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> angle(-45, 45);
  std::uniform_int_distribution<int> step(1, 10000);
  for (int n = 0; n < 20000; ++n) {
    // Raw bits can form any double, including subnormals and infinities, which a uniform range
    // would hardly reach.
    std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    double gear_like = angle(random);
    // Steps 1 to 10000 give about -49.99 to 50, a hundredth apart.
    double decimal = step(random) / 100.0 - 50;  // sweep angles such as -12.37
    for (double value : {any, gear_like, decimal}) {
      // A NaN made of random bits has an arbitrary sign and payload, so only the table above
      // checks its text.
      if (std::isnan(value)) continue;
      ASSERT_EQ(data::shortest(value), library_shortest(value)) << library_shortest(value);
      if (std::isfinite(value)) {
        ASSERT_EQ(data::shortest_fixed(value), library_fixed(value)) << library_fixed(value);
      }
    }
  }
}

}  // namespace
