// The gear's setup and solution end to end: an eccentric rod length computed from a data
// set at start-up, and sets whose gear cannot be solved ending the run.
#include <gtest/gtest.h>

#include <string>

#include "e2e/headless_run.h"
#include "support/contains.h"

namespace {

using support::contains;

// The default set under another title, with the given fields replaced (record order:
// name piston yg pk eh qf qt ab db dd1 pr ao pw lap eg es cs d1c fa ka ro).
std::string set_with(const std::string& name, const std::string& ab, const std::string& ao,
                     const std::string& ro) {
  return name + " 1 8.25 19 20.625 9.125 5.5 " + ab + " 34 0 9.5 " + ao +
         " 0.594 0.68 1.875 11.25 6 0 10 10 " + ro + "\n";
}

// Opening screen, the one set loaded, [the question's keys], no changes, oval diagrams,
// 99 to quit, a key at "any key to quit".
std::string full_run(const std::string& question_keys) { return " " + question_keys + "NO99\\r "; }

TEST(GearEndToEnd, EccentricRodComputedAtStartUp) {
  struct Case {
    const char* key;
    const char* swing_line;
  } cases[] = {
      {"1", "front swing=    20.2     backswing=    20.2"},
      {"2", "front swing=    20.3     backswing=    20.4"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.key);
    HeadlessFolder folder;
    const std::string set = set_with("No_rod", "4.25", "3", "0");
    folder.write("waldata", set);
    HeadlessRun run = folder.run(full_run(std::string("x") + k.key + " "));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out,
                         "to equalise total swing of expansion link     1\n"
                         "to equalise swing at half stroke              2\n" +
                             std::string(k.swing_line) + "\nany key to proceed\n"))
        << run.out;
    EXPECT_EQ(run.lines("results").size(), 362u);
    EXPECT_EQ(folder.read("waldata"), set) << "the data file keeps its zero rod length";
  }
}

TEST(GearEndToEnd, GearThatCannotBeSolvedStopsTheRun) {
  struct Case {
    const char* what;
    std::string set;
    std::string keys;
    std::string shown;
  } cases[] = {
      {"no rod length balances the swing", set_with("Long_crank", "4.25", "5", "0"), " 1 ",
       "Root must be bracketed for bisection in RTBIS"
       "any key to quit"},
      {"lever shorter than the crank: the valve never settles",
       set_with("Short_lever", "12", "3", "16.8454"), " N ",
       "Maximum number of iterations exceeded in RTSEC\nany key to quit"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    HeadlessFolder folder;
    folder.write("waldata", k.set);
    HeadlessRun run = folder.run(k.keys);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, k.shown)) << run.out;
    EXPECT_FALSE(run.has("results"));
    EXPECT_EQ(folder.read("waldata"), k.set);
  }
}

}  // namespace

namespace {

// With no data file the console's last words are "any key to continue"; a gear that
// assembles at mid gear but not at the angle asked stops the run loop, and the solver's
// message then starts a line of its own.
TEST(GearEndToEnd, SolverMessageStandsOnALineOfItsOwn) {
  HeadlessFolder folder;
  const std::string edit_qf = "Y\\r\\r\\r26.5\\r";
  std::string keys = "  " + edit_qf;
  for (int i = 0; i < 16; ++i) keys += "\\r";  // qt to ro as they are
  HeadlessRun run = folder.run(keys + "NNO45\\r ");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(contains(
      run.out,
      "any key to continue\nMaximum number of iterations exceeded in RTSEC\nany key to quit"))
      << run.out;
  EXPECT_FALSE(run.has("results"));
}

}  // namespace
