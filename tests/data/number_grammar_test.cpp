/*
 * Pins down which texts count as numbers: read_number takes decimal forms alone, while read_length
 * also takes fractions of whole numbers. An accepted text must give a reading that tests true and
 * holds the exact value; a refused one must test false or carry a named fault.
 */
#include "data/number_grammar.h"

#include <gtest/gtest.h>

#include <cmath>

using data::NumberFault;

TEST(NumberGrammar, DecimalFormsAreReadAndNothingElse) {
  const struct {
    const char* text;
    double value;
  } read[] = {
      {"15", 15}, {"-7.5", -7.5},     {"+2.5E-3", 0.0025}, {".5", 0.5},
      {"5.", 5},  {"1e1", 10},        {" 15", 15},         {"15\t", 15},
      {"-0", 0},  {"1e-320", 1e-320}, {"1e-400", 0},  // below the smallest double: the nearest it
                                                      // holds
  };
  for (const auto& c : read) {
    data::NumberReading reading = data::read_number(c.text);
    ASSERT_TRUE(reading) << c.text;
    // The comparison is exact, but -0 equals 0, so the sign of a zero goes unchecked.
    EXPECT_EQ(reading.value, c.value) << c.text;
  }
  for (const char* text : {"", " ", "x", "1x", "0x10", "nan", "inf", "-inf", "1e", "e5", ".", "-",
                           "1.2.3", "1e+", "1 5", "15,", "3/4", "1,5"})
    EXPECT_EQ(data::read_number(text).fault, NumberFault::not_a_number) << text;
  // Overflow has a fault of its own, unlike underflow: 1e-400 above is read as 0.
  EXPECT_EQ(data::read_number("1e999").fault, NumberFault::too_large);
  EXPECT_EQ(data::read_number("-1e309").fault, NumberFault::too_large);
}

// The sign covers the whole mixed number: -2 1/2 is -(2 + 1/2) = -2.5, not -1.5.
TEST(NumberGrammar, LengthsMayBeFractionsOfWholeNumbers) {
  const struct {
    const char* text;
    double value;
  } read[] = {
      {"11/16", 0.6875}, {"1 3/16", 1.1875}, {"-2 1/2", -2.5}, {" +3/4 ", 0.75},
      {"1\t1/2", 1.5},   {"0.68", 0.68},     {"1e1", 10},
  };
  for (const auto& c : read) {
    data::NumberReading reading = data::read_length(c.text);
    ASSERT_TRUE(reading) << c.text;
    EXPECT_EQ(reading.value, c.value) << c.text;
  }
  for (const char* text : {"1/0", "/16", "3/", "1.5/2", "1 -3/16", "- 1/2", "1.5 1/2", "1/2/3",
                           "0x1/2", "1 3/16 in", "1 2"})
    EXPECT_FALSE(data::read_length(text)) << text;
}
