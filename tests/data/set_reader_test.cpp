/*
 * Checks the parser that turns fields separated by white space into records, and format_set, which
 * writes them. A set counts only if its title, valve type and 19 lengths can all be read; reading
 * stops at the first set that fails, and rest is the offset where the unread text begins.
 * read_sets works on a string up to a given number of sets, SetStream on a file descriptor one set
 * at a time, and both must agree on the sets and on rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "data/set_reader.h"

namespace {

// 21 fields: title, valve type, then the lengths 1 .. 19 in record order.
std::string fields(const std::string& title, const std::string& piston = "1",
                   const std::string& separator = "\n") {
  std::string text = title + separator + piston + separator;
  // Each length equals its place, so yg is 1, pk is 2 and ro is 19; a field lost or read twice
  // shifts ro.
  for (int i = 1; i <= 19; ++i) text += std::to_string(i) + separator;
  return text;
}

// The last three texts bring their own title, type and yg. With an empty title and type, fields
// starts with two blanks and the 1, which substr(3) cuts off, so the tail carries on at pk = 2.
TEST(SetReader, ReadsEveryLayoutAndNumberFormOfOneSet) {
  const struct {
    std::string text;
    double yg;
    const char* what;
  } cases[] = {
      {fields("A"), 1, "one field a line"},
      {fields("A", "1", "\r\n"), 1, "DOS line ends"},
      {fields("A", "1", " \t"), 1, "blanks and tabs"},
      {"A -1 1e1" + fields("", "", " ").substr(3), 10, "exponent form"},
      {"A +1 8.25" + fields("", "", " ").substr(3), 8.25, "decimal point and a signed type"},
      {"A 1 0x1p3" + fields("", "", " ").substr(3), 8, "strtod's hexadecimal form"},
  };
  for (const auto& c : cases) {
    data::SetReading reading = data::read_sets(c.text, 9);
    ASSERT_EQ(reading.sets.size(), 1u) << c.what;
    const data::locodata& set = reading.sets[0];
    EXPECT_STREQ(set.name, "A") << c.what;
    EXPECT_DOUBLE_EQ(set.yg, c.yg) << c.what;
    EXPECT_DOUBLE_EQ(set.pk, 2) << c.what;
    EXPECT_DOUBLE_EQ(set.ro, 19) << c.what;
    // White space after the last length counts as read when nothing else follows it.
    EXPECT_EQ(reading.rest, c.text.size()) << c.what;
  }
}

// A line end after a complete set belongs to that set, but in the junk case the blank after 19
// stays in the rest.
TEST(SetReader, StopsAtTheFirstIncompleteSetAndMarksTheUnreadRest) {
  const std::string two = fields("A") + fields("B");
  const struct {
    std::string text;
    std::size_t sets;
    std::string rest;
    const char* what;
  } cases[] = {
      {"", 0, "", "empty"},
      {two + "C\n1\n2\n", 2, "C\n1\n2\n", "a set cut short"},
      {two + fields("C", "x"), 2, fields("C", "x"), "a valve type that is no number"},
      {two + fields("C", "40000"), 2, fields("C", "40000"), "a valve type beyond the field"},
      {fields("A", "1", " ") + "junk\n", 1, " junk\n", "junk on the last set's line"},
      {two + "C", 2, "C", "a title alone"},
      {"A 1 2 3\n", 0, "A 1 2 3\n", "no complete set"},
  };
  for (const auto& c : cases) {
    data::SetReading reading = data::read_sets(c.text, 9);
    EXPECT_EQ(reading.sets.size(), c.sets) << c.what;
    EXPECT_EQ(c.text.substr(reading.rest), c.rest) << c.what;
  }
}

// Ten sets meet a limit of 9: J is complete yet stays unread, and rest points at its title.
TEST(SetReader, HoldsAtMostTheSetsAskedFor) {
  std::string text;
  for (char title = 'A'; title <= 'J'; ++title) text += fields(std::string(1, title));
  data::SetReading reading = data::read_sets(text, 9);
  ASSERT_EQ(reading.sets.size(), 9u);
  EXPECT_STREQ(reading.sets[8].name, "I");
  EXPECT_EQ(text.substr(reading.rest), fields("J"));
}

// The letters T to Z are dropped and do not spill into the valve type, which ro = 19 confirms.
TEST(SetReader, KeepsTheFirstNineteenCharactersOfALongTitle) {
  data::SetReading reading = data::read_sets(fields("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 9);
  ASSERT_EQ(reading.sets.size(), 1u);
  EXPECT_STREQ(reading.sets[0].name, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_DOUBLE_EQ(reading.sets[0].ro, 19);
}

TEST(SetReader, WrittenSetReadsBackRoundedToSixDecimals) {
  data::locodata set{};
  std::snprintf(set.name, sizeof set.name, "%s", "Round_trip");
  set.piston = -1;
  double* lengths[] = {&set.yg,  &set.pk,  &set.eh, &set.qf, &set.qt,  &set.ab, &set.db,
                       &set.dd1, &set.pr,  &set.ao, &set.pw, &set.lap, &set.eg, &set.es,
                       &set.cs,  &set.d1c, &set.fa, &set.ka, &set.ro};
  // The values differ from field to field and run from -5.76543211 to 16.45678991, so both swapped
  // fields and the rounding show.
  for (int i = 0; i < 19; ++i) *lengths[i] = (i + 1) * 1.23456789 - 7;
  std::string text = data::format_set(set);
  EXPECT_EQ(text.substr(0, 23), "Round_trip\n-1\n-5.765432");
  data::SetReading reading = data::read_sets(text, 9);
  ASSERT_EQ(reading.sets.size(), 1u);
  const data::locodata& back = reading.sets[0];
  EXPECT_STREQ(back.name, "Round_trip");
  EXPECT_EQ(back.piston, -1);
  const double* read_lengths[] = {&back.yg,  &back.pk,  &back.eh,  &back.qf, &back.qt,
                                  &back.ab,  &back.db,  &back.dd1, &back.pr, &back.ao,
                                  &back.pw,  &back.lap, &back.eg,  &back.es, &back.cs,
                                  &back.d1c, &back.fa,  &back.ka,  &back.ro};
  // Six decimals survive the writing: the second length, -4.53086422, has to come back as
  // -4.530864.
  for (int i = 0; i < 19; ++i)
    EXPECT_DOUBLE_EQ(*read_lengths[i], std::round(*lengths[i] * 1e6) / 1e6) << i;
}

// Sets that straddle the chunks a file is read in, a title and blanks longer than a chunk,
// and a number too long to be one: a file gives what the same text in memory gives.
TEST(SetReader, ReadsAFileAChunkAtATimeAsItReadsMemory) {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += fields("S" + std::to_string(i), "1", i % 2 ? "\n" : " \t ");
  // Here substr(2) cuts the two line ends left by the empty title and type, so the 19 lengths
  // complete this set.
  text +=
      std::string(100000, 'T') + "\n1\n" + std::string(70000, ' ') + fields("", "", "\n").substr(2);
  text += fields("Long_number", "1").replace(14, 1, std::string(5000, '1'));
  FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  // Flushes what stdio still buffers and moves the descriptor back to the start; SetStream is
  // given the bare descriptor and would otherwise begin at the end of the written text.
  std::rewind(file);
  data::SetStream from_file(fileno(file));
  data::SetReading from_memory = data::read_sets(text, 100000);
  ASSERT_EQ(from_memory.sets.size(), 3001u);
  EXPECT_STREQ(from_memory.sets[3000].name, "TTTTTTTTTTTTTTTTTTT");
  data::locodata set;
  for (const data::locodata& expected : from_memory.sets) {
    ASSERT_TRUE(from_file.next(set));
    EXPECT_TRUE(data::same_set(set, expected)) << expected.name;
  }
  // A set that cannot be read is an ordinary stop: next returns false while error stays 0.
  EXPECT_FALSE(from_file.next(set));
  EXPECT_EQ(from_file.rest(), from_memory.rest);
  EXPECT_EQ(text.substr(from_memory.rest, 12), "Long_number\n");
  EXPECT_EQ(from_file.error(), 0);
  std::fclose(file);
}

}  // namespace
