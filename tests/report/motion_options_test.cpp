/*
 * Runs command lines through the report's parser and checks the options or the refusal that comes
 * back. A line that is accepted yields options; a refused one yields none, with status 2 and a
 * message in err, and --help yields none either, with status 0 and its text in out. The tests
 * therefore check that options are there before reading them. Crank lists are also tried directly
 * on cli::crank_angles, without a command line around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/angle_lists.h"
#include "report/report_options.h"

namespace {

// Takes the words by value, since argv needs writable characters. The program name goes in before
// any pointer is taken, because the insertion moves the strings; the pointers hold only until this
// function returns.
report::ParsedCommandLine parsed(std::vector<std::string> words) {
  words.insert(words.begin(), "walschaerts-report");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return report::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(MotionOptions, PosesFormatFollowsTheFileUnlessAsked) {
  // The ending is compared without regard to case, and any other name, or "-", falls back to csv.
  // An explicit --poses-format wins over the ending in both directions.
  struct Case {
    std::vector<std::string> words;
    exports::PosesFormat format;
  } cases[] = {
      {{"--poses", "gear.csv"}, exports::PosesFormat::csv},
      {{"--poses", "gear.JSON"}, exports::PosesFormat::json},
      {{"--poses", "gear.txt"}, exports::PosesFormat::csv},
      {{"--poses", "-"}, exports::PosesFormat::csv},
      {{"--poses", "gear.csv", "--poses-format", "json"}, exports::PosesFormat::json},
      {{"--poses", "gear.json", "--poses-format", "csv"}, exports::PosesFormat::csv},
  };
  for (const Case& c : cases) {
    report::ParsedCommandLine result = parsed(c.words);
    // Stops the test here on a refusal, as the next line would read options that are not there.
    ASSERT_TRUE(result.options) << c.words[1] << ": " << result.err;
    EXPECT_EQ(result.options->poses_format, c.format) << c.words[1];
  }
}

TEST(MotionOptions, WhatDoesNotFitIsRefused) {
  // Several cases sit just past a limit: -30:30:5 gives 60 / 5 + 1 = 13 angles where 12 are
  // allowed, and 0:10:5 gives 0, 5 and 10 where one is. -360:360:0.1 would give 7201 poses, well
  // over 3600.
  struct Case {
    std::vector<std::string> words;
    // A part of the expected error, not all of it: cases that give only an option's name leave the
    // rest of the wording open.
    const char* message;
  } cases[] = {
      {{"--poses", "p.csv", "--step", "7"}, "--step 7 is not a whole divisor of 360"},
      {{"--poses", "p.csv", "--step", "0"}, "--step takes a whole number from 1 to 360, not \"0\""},
      {{"--poses", "p.csv", "--step", "720"},
       "--step takes a whole number from 1 to 360, not \"720\""},
      {{"--poses", "p.csv", "--step", "1.5"}, "--step takes a whole number"},
      {{"--step", "10"}, "--step goes with --poses, --svg-motion, --gltf or --envelope"},
      {{"--poses-format", "json"}, "--poses-format goes with --poses FILE"},
      {{"--dxf", "g.dxf"}, "--dxf FILE draws the poses of --crank LIST, the --envelope, or both"},
      {{"--crank", "90"}, "--crank goes with --dxf FILE"},
      {{"--envelope"}, "--envelope goes with --dxf FILE"},
      {{"--dxf-version", "r12"}, "--dxf-version goes with --dxf FILE"},
      {{"--dxf", "g.dxf", "--crank", "0", "--dxf-version", "r14"}, "--dxf-version"},
      {{"--dxf", "g.dxf", "--crank", "361"},
       "--crank 361 is beyond a turn: crank angles run from -360 to 360"},
      {{"--dxf", "g.dxf", "--crank", "ninety"}, "--crank: \"ninety\" is no crank angle"},
      {{"--dxf", "g.dxf", "--crank", "0,,90"}, "--crank"},
      {{"--dxf", "g.dxf", "--crank", "0:90"}, "--crank takes a list or FROM:TO:STEP, not \"0:90\""},
      {{"--dxf", "g.dxf", "--crank", "0:90:-30"}, "--crank step -30 does not lead from 0 to 90"},
      {{"--dxf", "g.dxf", "--crank", "0:90:0"}, "--crank step 0 does not lead from 0 to 90"},
      {{"--dxf", "g.dxf", "--crank", "-360:360:0.1"},
       "--crank -360:360:0.1 gives more than 3600 poses"},
      {{"--dxf", "g.dxf", "--crank", "9", "--angles", "1,2"},
       "--dxf shows one lift-arm angle, 2 were given"},
      {{"--dxf", "g.dxf", "--envelope", "--sweep", "0:10:5"},
       "--dxf shows one lift-arm angle, 3 were given"},
      {{"--svg-motion", "m.svg", "--sweep", "0:10:5"},
       "--svg-motion shows one lift-arm angle, 3 were given"},
      {{"--seconds-per-turn", "2"}, "--seconds-per-turn goes with --svg-motion or --gltf"},
      {{"--svg-motion", "m.svg", "--seconds-per-turn", "0"},
       "--seconds-per-turn 0 is not from 0.01 to 3600"},
      {{"--labels"}, "--labels goes with --svg-motion FILE"},
      {{"--gltf", "g.glb"}, "--gltf needs --unit in|mm: a glTF file is in metres"},
      {{"--gltf", "g.glb", "--unit", "ft"}, "--unit"},
      {{"--gltf", "g.glb", "--unit", "in", "--sweep", "-30:30:5"},
       "--gltf animates at most 12 lift-arm angles, 13 were given"},
      {{"--poses", "-", "--svg-motion", "-"}, "only one output can go to standard output (-)"},
      {{"--gltf", "-", "--unit", "mm", "--dxf", "-", "--envelope"},
       "only one output can go to standard output (-)"},
  };
  for (const Case& c : cases) {
    report::ParsedCommandLine result = parsed(c.words);
    EXPECT_FALSE(result.options) << c.message;
    EXPECT_EQ(result.status, 2) << c.message;
    // Prints the whole error on failure, so the wording that was found can be set against the one
    // expected.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST(MotionOptions, CrankListsAndRanges) {
  // A range includes its end only when a step lands on it: 0:100:40 stops at 80, since 120 is past
  // 100. A negative step counts down.
  struct Case {
    const char* text;
    std::vector<double> cranks;
  } cases[] = {
      {"90", {90}},
      {"0,90,-45.5", {0, 90, -45.5}},
      {"0:360:90", {0, 90, 180, 270, 360}},
      {"0:-180:-60", {0, -60, -120, -180}},
      {"0:100:40", {0, 40, 80}},
      {"0:0.3:0.1", {0, 0.1, 0.2, 0.3}},  // each the number its block is named by
      {"1e1", {10}},
  };
  // The comparison is exact, so 0:0.3:0.1 must end on the double written 0.3; adding 0.1 three
  // times gives 0.30000000000000004 and would fail.
  for (const Case& c : cases) EXPECT_EQ(cli::crank_angles(c.text), c.cranks) << c.text;
  // The envelope alone is enough for --dxf, so the list of cranks may stay empty, and --step is
  // accepted with it.
  report::ParsedCommandLine result =
      parsed({"--dxf", "g.dxf", "--envelope", "--step", "5", "--dxf-version", "r12"});
  ASSERT_TRUE(result.options) << result.err;
  EXPECT_TRUE(result.options->cranks.empty());
  EXPECT_EQ(result.options->step, 5);
  EXPECT_EQ(result.options->dxf_version, exports::DxfVersion::r12);
}

// Whether the option parser or our own checks refuse a line, the message names the program;
// --help is no refusal.
TEST(CommandLine, EveryRefusalNamesTheProgram) {
  // An unknown option, an option without its value, and values that are not accepted. Only the
  // start of the message is checked, so its wording is free to change.
  const std::vector<std::string> refused[] = {
      {"--bogus"}, {"--jobs", "-1"}, {"--format", "xml"}, {"--angles"}, {"--jobs", "0"}};
  for (const std::vector<std::string>& words : refused) {
    report::ParsedCommandLine result = parsed(words);
    EXPECT_EQ(result.status, 2) << words[0];
    // rfind from position 0 can match only at the very start, so the name further along in the
    // text does not pass.
    EXPECT_EQ(result.err.rfind("walschaerts-report: ", 0), 0u) << result.err;
  }
  // Help has no options either, so only the status tells it from a refusal. Its text goes to out
  // and err stays empty.
  report::ParsedCommandLine help = parsed({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_FALSE(help.options);
  EXPECT_NE(help.out.find("Usage: walschaerts-report"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
}
