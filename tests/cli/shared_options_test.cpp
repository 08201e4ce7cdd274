// The report and the tuner read the options they share by the same rules, word for word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_options.h"
#include "support/contains.h"
#include "tune/tune_options.h"

namespace {

// The pointers lead into the strings of `words`, which is why it comes by reference: the caller
// must keep it alive and unchanged while argv is in use. The program's name goes in first, as in a
// real command line, so it shifts the given words by one.
std::vector<char*> argv_of(const char* program, std::vector<std::string>& words) {
  words.insert(words.begin(), program);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return argv;
}

// `words` is a copy, so putting the program's name in front leaves the caller's list as it was,
// and the strings live until the parse returns.
report::ParsedCommandLine report_line(std::vector<std::string> words) {
  std::vector<char*> argv = argv_of("walschaerts-report", words);
  return report::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

tune::ParsedTuneCommandLine tune_line(std::vector<std::string> words) {
  std::vector<char*> argv = argv_of("walschaerts-tune", words);
  return tune::parse_tune_command_line(static_cast<int>(argv.size()), argv.data());
}

// The refusal without the program's name in front.
std::string refusal(const std::string& err) { return err.substr(err.find(": ") + 2); }

}  // namespace

// Each command line goes through both parsers. A taken one must give the same option values in
// both; a refused one must give status 2, the expected text and the same wording from both.
TEST(SharedOptions, BothProgramsReadTheSameTextsTheSameWay) {
  const struct {
    std::vector<std::string> words;
    const char* refused;  // nullptr: taken
  } cases[] = {
      {{"--angles", "15,"}, "--angles takes a comma list with no empty item, not \"15,\""},
      {{"--angles", ",15"}, "--angles takes a comma list with no empty item, not \",15\""},
      {{"--angles", "15,,20"}, "no empty item"},
      {{"--angles", " 15"}, nullptr},
      {{"--angles", "1e1"}, nullptr},
      {{"--angles", "15", "--angles", "-15"}, nullptr},
      {{"--angles", "-90,90"}, nullptr},
      {{"--angles", "0x10"}, "lift-arm angle \"0x10\" is not a number"},
      {{"--angles", "nan"}, "lift-arm angle \"nan\" is not a number"},
      {{"--angles", "1e999"}, "lift-arm angle \"1e999\" is too large for a number"},
      {{"--angles", "90.5"}, "lift-arm angle 90.5 is outside -90 to 90 degrees"},
      {{"--angles", "1e308"}, "lift-arm angle 1e308 is outside -90 to 90 degrees"},
      {{"--jobs", "0"}, "--jobs takes a whole number from 1 to 1024, not \"0\""},
      {{"--jobs", "-1"}, "--jobs takes a whole number from 1 to 1024, not \"-1\""},
      {{"--jobs", "2.5"}, "--jobs takes a whole number from 1 to 1024"},
      {{"--jobs", "1e1"}, nullptr},
      {{"--unit", "in"}, nullptr},
      {{"--unit", "ft"}, "--unit: ft not in {in,mm}"},
      {{"--ro-criterion", "half"}, nullptr},
      {{"--set", "2"}, "--set chooses a set of a DATAFILE, and none was given"},
  };
  for (const auto& c : cases) {
    std::string words;
    for (const std::string& word : c.words) words += word + " ";
    // Names the command line in a failure message, since all cases share the same checks.
    SCOPED_TRACE(words);
    report::ParsedCommandLine reported = report_line(c.words);
    tune::ParsedTuneCommandLine tuned = tune_line(c.words);
    if (!c.refused) {
      ASSERT_TRUE(reported.options) << reported.err;
      ASSERT_TRUE(tuned.options) << tuned.err;
      EXPECT_EQ(reported.options->jobs, tuned.options->jobs);
      EXPECT_EQ(reported.options->unit, tuned.options->unit);
      EXPECT_EQ(reported.options->ro_criterion, tuned.options->ro_criterion);
      // Angles are compared just for the cases that give them; the other cases say nothing about
      // the two defaults.
      if (c.words[0] == "--angles") {
        EXPECT_EQ(reported.options->angles, tuned.options->angles);
      }
      continue;
    }
    EXPECT_EQ(reported.status, 2);
    EXPECT_EQ(tuned.status, 2);
    // The table may hold a mere part of the message, such as "no empty item". The comparison after
    // it covers the rest by setting the two full refusals against each other, without the program
    // names.
    EXPECT_TRUE(support::contains(reported.err, c.refused)) << reported.err;
    EXPECT_EQ(refusal(reported.err), refusal(tuned.err));
  }
  // Agreement alone would not show a misreading that both share, so a few values are pinned: a
  // leading blank is skipped and 1e1 reads as 10, for an angle as well as for a count of jobs.
  EXPECT_EQ(report_line({"--angles", " 15,1e1"}).options->angles, (std::vector<double>{15, 10}));
  EXPECT_EQ(report_line({"--jobs", "1e1"}).options->jobs, 10u);
  EXPECT_EQ(tune_line({"--unit", "mm"}).options->unit, data::Unit::millimetres);
}
