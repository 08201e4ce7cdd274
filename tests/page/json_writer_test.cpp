// The answer's writer: numbers that read back as the same doubles, in the structure asked
// for, and strings escaped as the report's JSON escapes them.
#include "page/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "export/json_text.h"

namespace {

using Json = nlohmann::ordered_json;
using limits = std::numeric_limits<double>;

// Compares bytes, because == takes -0.0 and 0.0 as equal and would miss a lost sign.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(JsonWriter, NumbersReadBackAsTheSameDoublesAndNullWhenNotFinite) {
  const std::vector<double> figures = {0.0,
                                       -0.0,
                                       1.0,
                                       25.0,
                                       -7.5,
                                       0.1,
                                       1.0 / 3,
                                       -2.0 / 3,
                                       1e-7,
                                       123456789012345680.0,
                                       1e21,
                                       -1e300,
                                       limits::max(),
                                       limits::min(),
                                       -limits::min() * (1 - limits::epsilon()),  // subnormal
                                       limits::denorm_min(),
                                       0.30000000000000004,
                                       limits::quiet_NaN(),
                                       limits::infinity(),
                                       -limits::infinity()};
  page::JsonWriter writer;
  writer.numbers(figures.data(), figures.size());
  Json read = Json::parse(writer.text());
  // Must hold before the loop: indexing a non-const nlohmann array past its end fills it with
  // nulls, which would pass for the non-finite figures at the end of the list.
  ASSERT_EQ(read.size(), figures.size());
  for (std::size_t i = 0; i < figures.size(); ++i) {
    // JSON has no NaN or infinity. The null in their place holds no number, so the checks below
    // are skipped.
    if (!std::isfinite(figures[i])) {
      EXPECT_TRUE(read[i].is_null()) << figures[i];
      continue;
    }
    // A double still, not an integer, even when whole.
    ASSERT_TRUE(read[i].is_number_float()) << figures[i] << " as " << read[i];
    EXPECT_TRUE(same_bits(read[i].get<double>(), figures[i])) << figures[i] << " as " << read[i];
  }
}

// Writes one document call by call, builds the same one as a Json value and compares the two
// texts. The title is in pieces because a hex escape takes in every hex digit that follows, and B
// and C are hex digits.
TEST(JsonWriter, WritesTheStructureItIsGivenAndEscapesStringsAsTheReportDoes) {
  // A title with DEL, a C1 control and a byte that is not UTF-8.
  const std::string title =
      "A\x7f"
      "B\xc2\x85"
      "C\xff";
  Json notch = {{"angle", 25.0}, {"front", {{"lead", nullptr}, {"cutoff", 74.5}}}};
  const double points[] = {0.5, -1.25};

  page::JsonWriter writer;
  writer.begin_object();
  writer.member("status", 0);
  writer.member("title", title);
  writer.key("notches");
  writer.begin_array();
  // Two notches in a row also test the separator between objects and that nothing of the first
  // carries over into the second.
  for (int i = 0; i < 2; ++i) {
    writer.begin_object();
    // Adds the notch's entries to the object already open, so "oval" and "empty" follow "angle"
    // and "front" on the same level.
    writer.members(notch);
    writer.key("oval");
    writer.numbers(points, 2);
    writer.key("empty");
    writer.begin_array();
    writer.end_array();
    writer.end_object();
  }
  writer.end_array();
  writer.key("rows");
  writer.begin_array();
  writer.begin_array();
  writer.whole(-3);
  writer.number(2.5);
  writer.end_array();
  writer.end_array();
  writer.end_object();

  // ordered_json keeps the order of insertion and the comparison is of text, so keys are added
  // here in the order they were written above.
  Json expected_notch = notch;
  expected_notch["oval"] = {0.5, -1.25};
  // An explicit empty array, since a default Json value would be null.
  expected_notch["empty"] = Json::array();
  Json expected = {{"status", 0},
                   {"title", title},
                   {"notches", {expected_notch, expected_notch}},
                   {"rows", {{-3, 2.5}}}};
  EXPECT_EQ(writer.text(), exports::json_text(expected, -1));
}

}  // namespace
