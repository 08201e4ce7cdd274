// An option with a value takes one value each time it is given: a word after it is the
// data file. A list is given by repeating the option or as a comma list in one value.
#include "tune/tune_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

tune::ParsedTuneCommandLine parsed(std::vector<std::string> words) {
  words.insert(words.begin(), "walschaerts-tune");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return tune::parse_tune_command_line(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(TuneOptions, AWordAfterAnOptionsValueIsTheDataFile) {
  const std::vector<std::string> lines[] = {
      {"--range", "ao=2.9:3.1", "waldata"},
      {"--cutoff", "15=20", "waldata"},
      {"--weights", "cut=2", "waldata"},
      {"--angles", "15,-15", "--vary", "ao", "waldata"},
      {"--range", "ao=2.9:3.1", "waldata", "--range", "pr=9:10"},
  };
  for (const std::vector<std::string>& words : lines) {
    tune::ParsedTuneCommandLine line = parsed(words);
    ASSERT_TRUE(line.options) << words[0] << ": " << line.err;
    EXPECT_EQ(line.options->datafile, "waldata") << words[0];
  }
  EXPECT_EQ(parsed({"--range", "ao=2.9:3.1", "pr=9:10", "waldata"}).status, 2);
}

TEST(TuneOptions, RepeatedOrCommaListedTheSame) {
  tune::ParsedTuneCommandLine repeated =
      parsed({"--range", "ao=2.9:3.1", "--range", "pr=9:10", "--cutoff", "15=20", "--cutoff",
              "-15=21", "--weights", "cut=2", "--weights", "die=0.5"});
  tune::ParsedTuneCommandLine listed = parsed(
      {"--range", "ao=2.9:3.1,pr=9:10", "--cutoff", "15=20,-15=21", "--weights", "cut=2,die=0.5"});
  ASSERT_TRUE(repeated.options) << repeated.err;
  ASSERT_TRUE(listed.options) << listed.err;
  for (const tune::TuneOptions* options : {&*repeated.options, &*listed.options}) {
    ASSERT_EQ(options->ranges.size(), 2u);
    EXPECT_EQ(options->ranges.at("pr").high, 10);
    EXPECT_EQ(options->cutoff_targets, (std::map<double, double>{{15, 20}, {-15, 21}}));
    EXPECT_EQ(options->weights.cut, 2);
    EXPECT_EQ(options->weights.lead, 1);
    EXPECT_EQ(options->weights.die, 0.5);
  }
  // Bounds are lengths, so they may be fractions; a bound given twice is still refused.
  tune::ParsedTuneCommandLine fractions = parsed({"--range", "ao=2 7/8:3 1/8"});
  ASSERT_TRUE(fractions.options) << fractions.err;
  EXPECT_EQ(fractions.options->ranges.at("ao").low, 2.875);
  tune::ParsedTuneCommandLine twice = parsed({"--range", "ao=2.9:3", "--range", "ao=3:3.1"});
  EXPECT_NE(twice.err.find("--range gives ao twice"), std::string::npos) << twice.err;
}
