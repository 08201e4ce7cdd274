// The data file through whole headless runs: sets listed, loaded and deleted on the
// console, the file rewritten only after a deletion, nothing unread ever lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "support/contains.h"

namespace {

const std::string opening_key = " ";
// After the data set is chosen: no changes, oval diagrams, 99 to quit, any key to quit.
const std::string rest_of_run = "NO99\\r ";

// The default gear under another title; the port width tells in the results header which
// set was loaded.
std::string set(const std::string& title, int number) {
  // A title line and 20 numbers, of which only the twelfth varies: number 2 gives 0.520000.
  // Rewritten files are compared with this text byte for byte, so its line breaks and six decimals
  // matter.
  char text[400];
  std::snprintf(text, sizeof text,
                "%s\n1\n8.250000\n19.000000\n20.625000\n9.125000\n5.500000\n4.250000\n"
                "34.000000\n0.000000\n9.500000\n3.000000\n%f\n0.680000\n1.875000\n11.250000\n"
                "6.000000\n0.000000\n10.000000\n10.000000\n16.845400\n",
                title.c_str(), 0.5 + number / 100.0);
  return text;
}

// The first line of results after a run with that set. The width comes from the same expression as
// in set, so both round alike.
std::string header_of(int number) {
  char text[64];
  std::snprintf(text, sizeof text, "4.250000 0.680000 %f", 0.5 + number / 100.0);
  return text;
}

// Covers the whole stretch from heading to prompt, so a match also proves that no other title was
// listed.
std::string listing(const std::vector<std::string>& titles) {
  std::string text = "Files available are:-\n\n";
  for (std::size_t i = 0; i < titles.size(); ++i)
    text += std::to_string(i + 1) + " " + titles[i] + "\n";
  return text + "\nselect loco\t";
}

using support::contains;

// An ASSERT that fails here ends only this helper, and the calling test goes on. The check for an
// empty list has to come before results[0] is read.
void expect_loaded(const HeadlessRun& run, int number) {
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> results = run.lines("results");
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results[0], header_of(number));
}

TEST(DataFileRun, OneSetIsLoadedWithoutAQuestion) {
  HeadlessFolder folder;
  folder.write("waldata", set("Only", 1));
  HeadlessRun run = folder.run(opening_key + rest_of_run);
  expect_loaded(run, 1);
  EXPECT_FALSE(contains(run.out, "Files available")) << run.out;
  EXPECT_EQ(folder.read("waldata"), set("Only", 1));
}

TEST(DataFileRun, UpperCaseFileIsFoundByTheLowerCaseName) {
  HeadlessFolder folder;
  folder.write("WALDATA", set("Shouted", 2));
  HeadlessRun run = folder.run(opening_key + rest_of_run);
  expect_loaded(run, 2);
  EXPECT_FALSE(contains(run.out, "cannot open")) << run.out;
  EXPECT_FALSE(folder.has("waldata"));
}

TEST(DataFileRun, DeletingOneOfTwoLoadsTheOtherAndRewritesTheFile) {
  HeadlessFolder folder;
  folder.write("waldata", set("First", 1) + set("Second", 2));
  // The script holds a backslash and an r, which stand for Return: 1 is chosen, then d deletes it.
  // With one set left nothing more is asked, so rest_of_run follows at once.
  HeadlessRun run = folder.run(opening_key + "1\\rd" + rest_of_run);
  expect_loaded(run, 2);
  EXPECT_TRUE(contains(run.out, listing({"First", "Second"}) + "1\n\nLoad or Delete?\n\n\f"))
      << run.out;
  EXPECT_EQ(folder.read("waldata"), set("Second", 2));
}

TEST(DataFileRun, LoadAfterDeletionsTakesTheSetOfTheLastListing) {
  HeadlessFolder folder;
  folder.write("waldata", set("A", 1) + set("B", 2) + set("C", 3) + set("D", 4));
  // Delete the first (the others move up), then the last (nothing moves), then load 2.
  HeadlessRun run = folder.run(opening_key + "1\\rd3\\rd2\\rl" + rest_of_run);
  // A and D are gone by now, so entry 2 is C, with width 0.530000. Counting by the first listing
  // would give B and 0.520000.
  expect_loaded(run, 3);
  EXPECT_TRUE(contains(run.out, listing({"B", "C", "D"}))) << run.out;
  EXPECT_TRUE(contains(run.out, listing({"B", "C"}))) << run.out;
  EXPECT_EQ(folder.read("waldata"), set("B", 2) + set("C", 3));
}

TEST(DataFileRun, LoadWithoutDeletionLeavesTheFileByteForByte) {
  HeadlessFolder folder;
  // DOS line ends, numbers in several forms and a trailing remark.
  std::string file = set("First", 1) +
                     "Second 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 "
                     "0.52 0.68 1.875 11.25 6 0 1e1 10 16.8454\n% remark\n";
  // The second set has 0.52 as its width, so header_of(2) fits it too. Its short number forms, the
  // remark and the carriage returns added here would show up a file written anew from the values
  // alone.
  std::string dos;
  for (char c : file) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  folder.write("waldata", dos);
  HeadlessRun run = folder.run(opening_key + "2\\rl" + rest_of_run);
  expect_loaded(run, 2);
  EXPECT_EQ(folder.read("waldata"), dos);
}

TEST(DataFileRun, RewriteKeepsWhatWasNotRead) {
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += set("Set" + std::to_string(i), i);
  std::string nine_after_first;
  for (int i = 2; i <= 10; ++i) nine_after_first += set("Set" + std::to_string(i), i);
  // A word stands where the third number belongs, so this set cannot be read as numbers. Its bytes
  // must come back unchanged and in place, with C still behind them.
  const std::string damaged = "Broken\n1\n8.25\nnot-a-number\n";
  const struct {
    std::string file;
    std::string rewritten;
    const char* what;
  } cases[] = {
      {ten, nine_after_first, "a tenth set"},
      {set("A", 1) + set("B", 2) + damaged + set("C", 3), set("B", 2) + damaged + set("C", 3),
       "a damaged set and what follows it"},
  };
  for (const auto& c : cases) {
    HeadlessFolder folder;
    folder.write("waldata", c.file);
    HeadlessRun run = folder.run(opening_key + "1\\rd1\\rl" + rest_of_run);
    expect_loaded(run, 2);
    EXPECT_EQ(folder.read("waldata"), c.rewritten) << c.what;
  }
}

}  // namespace

namespace {

TEST(DataFileRun, AFifoAsDataFileGivesTheDefaultSetAtOnce) {
  HeadlessFolder folder;
  // Opening a FIFO for reading normally blocks until something opens it for writing, so a program
  // that simply opened it would hang here.
  ASSERT_EQ(mkfifo((folder.path() / "waldata").c_str(), 0600), 0);  // nobody writes to it
  HeadlessRun run = folder.run(opening_key + " " + rest_of_run);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out,
                       "cannot open file waldata\n(it is a FIFO, not a regular file)\n"
                       "default values will be used\n"))
      << run.out;
  EXPECT_EQ(run.lines("results").at(0), "4.250000 0.680000 0.594000");
}

TEST(DataFileRun, TitlesAreListedWithTheirControlCharactersVisible) {
  HeadlessFolder folder;
  // A control character is listed as ^ and the character 64 places above it: 0x1b becomes ^[ (27 +
  // 64 = 91) and 0x07 becomes ^G. The byte 0xff, outside ASCII, becomes a question mark.
  folder.write("waldata", set("\x1b]0;retitled\x07", 1) + set("\x1b[2J\xff", 2));
  HeadlessRun run = folder.run(opening_key + "2\\rL" + rest_of_run);
  expect_loaded(run, 2);
  EXPECT_TRUE(contains(run.out, listing({"^[]0;retitled^G", "^[[2J?"}))) << run.out;
  EXPECT_FALSE(contains(run.out, "\x1b")) << run.out;
}

}  // namespace

namespace {

// A hand-made file with valve type 2: the user says which type is meant, the run uses it
// exactly as a set of that type, and the file keeps its 2.
TEST(DataFileRun, ValveTypeOtherThanPlusOrMinusOneIsAsked) {
  std::string slide = set("Slide", 1), twofold = set("Twofold", 1);
  // The first line holding nothing but 1 is the valve type, right after the title, so the
  // replacement touches no dimension.
  slide.replace(slide.find("\n1\n"), 3, "\n-1\n");
  twofold.replace(twofold.find("\n1\n"), 3, "\n2\n");
  HeadlessFolder reference_folder, folder;
  reference_folder.write("waldata", slide);
  folder.write("waldata", twofold);
  // Setting 15 is worked before 99 ends the run, so the results compared below hold more than the
  // mid-gear pass. Apart from title and valve type the two sets are equal.
  HeadlessRun reference = reference_folder.run(opening_key + "NO15\\r99\\r ");
  HeadlessRun run = folder.run(opening_key + "S" + "NO15\\r99\\r ");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out,
                       "the valve type of Twofold is 2: 1 means piston valves, -1 slide valves\n"
                       "piston or slide valves (P/S)?\tslide valves\n"))
      << run.out;
  EXPECT_EQ(run.file("results"), reference.file("results"));
  EXPECT_EQ(folder.read("waldata"), twofold);
}

}  // namespace
