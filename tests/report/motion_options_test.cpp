#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_options.h"

namespace {

report::ParsedCommandLine parsed(std::vector<std::string> words) {
  words.insert(words.begin(), "walschaerts-report");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return report::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(MotionOptions, PosesFormatFollowsTheFileUnlessAsked) {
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
    ASSERT_TRUE(result.options) << c.words[1] << ": " << result.err;
    EXPECT_EQ(result.options->poses_format, c.format) << c.words[1];
  }
}

TEST(MotionOptions, WhatDoesNotFitIsRefused) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"--poses", "p.csv", "--step", "7"}, "--step 7 is not a whole divisor of 360"},
      {{"--poses", "p.csv", "--step", "0"}, "--step takes a whole number from 1 to 360, not \"0\""},
      {{"--poses", "p.csv", "--step", "720"},
       "--step takes a whole number from 1 to 360, not \"720\""},
      {{"--step", "10"}, "--step and --poses-format go with --poses FILE"},
      {{"--poses-format", "json"}, "--step and --poses-format go with --poses FILE"},
      {{"--dxf", "g.dxf"}, "--dxf FILE and --crank DEG go together"},
      {{"--crank", "90"}, "--dxf FILE and --crank DEG go together"},
      {{"--dxf", "g.dxf", "--crank", "361"},
       "--crank takes a whole number from -360 to 360, not \"361\""},
      {{"--dxf", "g.dxf", "--crank", "9", "--angles", "1,2"},
       "--dxf shows one lift-arm angle, 2 were given"},
      {{"--svg-motion", "m.svg", "--sweep", "0:10:5"},
       "--svg-motion shows one lift-arm angle, 3 were given"},
      {{"--poses", "-", "--svg-motion", "-"}, "only one output can go to standard output (-)"},
  };
  for (const Case& c : cases) {
    report::ParsedCommandLine result = parsed(c.words);
    EXPECT_FALSE(result.options) << c.message;
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Whole degrees only.
  EXPECT_EQ(parsed({"--poses", "p.csv", "--step", "1.5"}).status, 2);
  EXPECT_EQ(parsed({"--dxf", "g.dxf", "--crank", "12.5"}).status, 2);
}

// Whether the option parser or our own checks refuse a line, the message names the program;
// --help is no refusal.
TEST(CommandLine, EveryRefusalNamesTheProgram) {
  const std::vector<std::string> refused[] = {
      {"--bogus"}, {"--jobs", "-1"}, {"--format", "xml"}, {"--angles"}, {"--jobs", "0"}};
  for (const std::vector<std::string>& words : refused) {
    report::ParsedCommandLine result = parsed(words);
    EXPECT_EQ(result.status, 2) << words[0];
    EXPECT_EQ(result.err.rfind("walschaerts-report: ", 0), 0u) << result.err;
  }
  report::ParsedCommandLine help = parsed({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_FALSE(help.options);
  EXPECT_NE(help.out.find("Usage: walschaerts-report"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
}
