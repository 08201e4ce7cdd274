// The tuner end to end: walschaerts-tune on the default set, checked against its own limits
// and against walschaerts-report reading the set it saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "support/contains.h"

namespace {

// The default set under another title, with the crank radius `ab` replaceable (record
// order: name piston yg pk eh qf qt ab db dd1 pr ao pw lap eg es cs d1c fa ka ro).
std::string default_set(const std::string& name, const std::string& ab = "4.25") {
  return name + "\n1\n8.25\n19\n20.625\n9.125\n5.5\n" + ab +
         "\n34\n0\n9.5\n3\n0.594\n0.68\n1.875\n11.25\n6\n0\n10\n10\n16.8454\n";
}

// Without a file among the arguments the tuner starts from its own default set, so many tests
// below write none.
HeadlessRun tune(const HeadlessFolder& folder, const std::vector<std::string>& arguments) {
  return folder.run_program(WALSCHAERTS_TUNE, arguments);
}

using support::contains;

// The two strokes cut off at different points; the cut-off targets are compared with the average,
// so 24 in front and 26 at the back count as 25.
double mean_cutoff(const nlohmann::json& notch) {
  return (notch["front"]["cutoff"].get<double>() + notch["back"]["cutoff"].get<double>()) / 2;
}

// The outcome without what depends on the machine: the time taken and the threads used.
nlohmann::json without_timing(const std::string& out) {
  // erase() does nothing when the key is absent, while parse() throws on output that is not JSON,
  // which fails the test.
  nlohmann::json document = nlohmann::json::parse(out);
  document.erase("seconds");
  document.erase("jobs");
  return document;
}

}  // namespace

TEST(Tune, DefaultSetTunedWithinItsLimitsAndSavedAsTheReportReadsIt) {
  HeadlessFolder folder;
  const std::string original = default_set("Start");
  folder.write("sets", original);
  HeadlessRun run =
      tune(folder, {"sets", "--max-evals", "1000", "--save", "Tuned", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json document = nlohmann::json::parse(run.out);
  // Checked with ASSERT because what follows reads figures out of the tuned set.
  ASSERT_EQ(document["found"], true);
  const nlohmann::json& start = document["start"];
  const nlohmann::json& tuned = document["tuned"];
  EXPECT_LT(tuned["objective"].get<double>(), start["objective"].get<double>());
  EXPECT_LE(tuned["swing_front"].get<double>(), 25);
  EXPECT_LE(tuned["swing_back"].get<double>(), 25);
  // The default notches are 25, 15, -15 and -25, in the order given to the report below, so that
  // index i means the same notch in both documents.
  ASSERT_EQ(tuned["notches"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(mean_cutoff(tuned["notches"][i]), mean_cutoff(start["notches"][i]), 0.5) << i;
  EXPECT_FALSE(document["changes"].empty());
  EXPECT_EQ(document["saved"], "Tuned");

  // Exactly one set appended, the file before it untouched.
  std::string saved = folder.read("sets");
  ASSERT_EQ(saved.compare(0, original.size(), original), 0);
  // rfind with position 0 can match only at the start, so a result of 0 means that the appended
  // part begins with the new title.
  EXPECT_EQ(saved.substr(original.size()).rfind("Tuned\n", 0), 0u) << saved;
  // Two sets of 21 lines: the original and the one appended.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 42);

  // The report of the saved set gives the very same figures.
  HeadlessRun report = folder.run_program(
      WALSCHAERTS_REPORT,
      {"sets", "--set", "Tuned", "--angles", "25,15,-15,-25", "--format", "json"});
  ASSERT_EQ(report.status, 0) << report.err;
  nlohmann::json reported = nlohmann::json::parse(report.out);
  // A copy, so that the title can be set to the one it was saved under without touching the
  // tuner's document.
  nlohmann::json set = tuned["set"];
  set["name"] = "Tuned";
  // Compared exactly, with no tolerance: the dimensions have to pass through the text of the data
  // file without losing a digit, or the report would work on a slightly different gear.
  EXPECT_EQ(reported["set"], set);
  EXPECT_EQ(reported["setup"]["swing_front"], tuned["swing_front"]);
  EXPECT_EQ(reported["setup"]["swing_back"], tuned["swing_back"]);
  for (std::size_t i = 0; i < 4; ++i) {
    const nlohmann::json& row = reported["angles"][i];
    const nlohmann::json& notch = tuned["notches"][i];
    EXPECT_EQ(row["maxdie"], notch["maxdie"]) << i;
    for (const char* end : {"front", "back"})
      for (const char* event : {"lead", "port", "cutoff"})
        EXPECT_EQ(row[end][event], notch[end][event]) << i << " " << end << " " << event;
  }
}

// A set whose ro is worked out for every variant is saved with the ro found, so the report
// reads it back without being told how to compute it, and gets the tuned figures.
TEST(Tune, ComputedRodIsSavedWithTheSet) {
  // The last field, ro, is 0 here, and the fields are parted by blanks instead of line ends. The
  // tuner needs --ro-criterion for such a set; the report below is run without it, so it can agree
  // only if the ro found was written to the file.
  HeadlessFolder folder;
  folder.write("sets",
               "Unsized 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 0.594 0.68 1.875 "
               "11.25 6 0 10 10 0\n");
  HeadlessRun run = tune(folder, {"sets", "--ro-criterion", "half", "--angles", "15", "--max-evals",
                                  "200", "--save", "Sized", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json tuned = nlohmann::json::parse(run.out)["tuned"];
  ASSERT_TRUE(tuned.is_object()) << run.out;
  // Well away from the 0 in the file; the same gear with its rod given has 16.8454.
  EXPECT_GT(tuned["set"]["ro"].get<double>(), 15);

  HeadlessRun report = folder.run_program(
      WALSCHAERTS_REPORT, {"sets", "--set", "Sized", "--angles", "15", "--format", "json"});
  ASSERT_EQ(report.status, 0) << report.err;
  nlohmann::json reported = nlohmann::json::parse(report.out);
  EXPECT_EQ(reported["set"]["ro"], tuned["set"]["ro"]);
  EXPECT_EQ(reported["angles"][0]["front"]["cutoff"], tuned["notches"][0]["front"]["cutoff"]);
  EXPECT_EQ(reported["angles"][0]["back"]["lead"], tuned["notches"][0]["back"]["lead"]);
}

// The seed is fixed and the number of threads is the one difference, so everything but the time
// and the threads must be equal, down to the last digit of each figure.
TEST(Tune, SameResultWhateverTheNumberOfThreads) {
  HeadlessFolder folder;
  std::vector<std::string> arguments{"--angles", "15,-15", "--max-evals", "150",
                                     "--seed",   "7",      "--format",    "json"};
  std::vector<std::string> one = arguments, eight = arguments;
  one.insert(one.end(), {"--jobs", "1"});
  eight.insert(eight.end(), {"--jobs", "8"});
  HeadlessRun single = tune(folder, one);
  HeadlessRun parallel = tune(folder, eight);
  ASSERT_EQ(single.status, 0) << single.err;
  ASSERT_EQ(parallel.status, 0) << parallel.err;
  EXPECT_EQ(without_timing(single.out), without_timing(parallel.out));
  // Guards against two equal but trivial results: the search must have tried more than 100
  // variants of its budget of 150.
  EXPECT_GT(without_timing(single.out)["variants"].get<long>(), 100);
}

TEST(Tune, NothingToChangeFindsNothingBetterAndSavesNothing) {
  HeadlessFolder folder;
  const std::string original = default_set("Start");
  folder.write("sets", original);
  // Both ranges have no width and lie on the values the set already has, ao 3 and pr 9.5, so there
  // is no variant other than the start. That is an ordinary outcome with status 0, and --save
  // leaves the file as it was.
  HeadlessRun run = tune(folder, {"sets", "--vary", "ao,pr", "--range", "ao=3:3", "--range",
                                  "pr=9.5:9.5", "--save", "Tuned"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "nothing better was found within the limits")) << run.out;
  EXPECT_TRUE(contains(run.out, "nothing saved")) << run.out;
  EXPECT_EQ(folder.read("sets"), original);
}

// A set saved after the first half of another would be read as that set's missing fields.
TEST(Tune, SaveAfterAnIncompleteSetIsRefusedAndTheFileKept) {
  HeadlessFolder folder;
  const std::string torn = default_set("Start") + "Torn\n1\n8.25\n19\n";
  folder.write("sets", torn);
  HeadlessRun run =
      tune(folder, {"sets", "--angles", "15", "--max-evals", "60", "--save", "Tuned"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.err,
                       "walschaerts-tune: the tuned set was not saved: cannot append to file "
                       "sets: an incomplete set starts on line 22"))
      << run.err;
  EXPECT_EQ(folder.read("sets"), torn);
}

TEST(Tune, StartThatCannotBeAssembledGetsStatusThree) {
  HeadlessFolder folder;
  // A crank radius of 12 in place of 4.25 leaves a gear that does not close. This is told apart
  // from bad arguments, which get status 2, and standard output stays empty.
  folder.write("sets", default_set("Short_lever", "12"));
  HeadlessRun run = tune(folder, {"sets"});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(contains(run.err,
                       "the starting set \"Short_lever\" cannot be tuned: the gear "
                       "cannot be assembled in the mid-gear pass"))
      << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(Tune, BadArgumentsGiveStatusTwoAndSayWhy) {
  HeadlessFolder folder;
  // Two sets in one file make a bare "sets" ambiguous, and the single set in "unsized" has ro 0;
  // these serve the last two cases of the table. The cases that name no file are judged against
  // the default set.
  folder.write("sets", default_set("Start") + default_set("Other"));
  folder.write("unsized",
               "Unsized 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 0.594 0.68 "
               "1.875 11.25 6 0 10 10 0\n");
  // A command line that must be refused and a part of the message that explains it. The part is
  // searched for in standard error, so the text around it may change freely.
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--vary", "ao,xy"}, "\"xy\" is not one of the nineteen dimensions"},
      {{"--range", "ao=4:3"}, "the low end is above the high end"},
      {{"--range", "eh=20:21"}, "eh is not among the dimensions varied"},
      {{"--vary", "dd1"}, "dd1 is 0 in the set; give it bounds with --range dd1=LO:HI"},
      {{"--cutoff", "10=30"}, "10 is not one of the notches"},
      {{"--weights", "cut=1,speed=2"}, "\"speed\" is not cut, lead, die, fwd, back or near"},
      {{"--weights", "cut=0,lead=0"}, "with every weight 0 there is nothing to improve"},
      {{"--weights", "fwd=0,back=0"}, "with both gears' weights 0 there is nothing to improve"},
      {{"--max-mid-gear", "0"}, "--max-mid-gear takes a positive number or none, not \"0\""},
      {{"--min-port-opening", "-1"}, "takes a non-negative number or none"},
      {{"--grain", "none"}, "--grain takes a positive length"},
      {{"--progress", "--quiet"}, "--progress and --quiet cannot both be given"},
      {{"--ro-criterion", "half", "--vary", "ro,ao"}, "ro cannot be both varied"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 2^64 - 1, not \"-1\""},
      {{"--hold-cutoff", "--no-hold-cutoff"}, "cannot both be given"},
      {{"--angles", "25%,15", "--cutoff", "25%=30"}, "the notch 25% is found for its cut-off"},
      {{"--angles", "25%,-25%,25%"}, "--angles names the notch 25% twice"},
      {{"--angles", "15,85%"}, "cut-off 85% is beyond full gear forward: 61.7% at 45"},
      {{"sets"}, "holds 2 sets; choose one with --set N or --set TITLE"},
      {{"unsized"}, "has ro 0; say how to compute it with --ro-criterion total|half"},
  };
  for (const Case& k : cases) {
    // Adds the expected message to a failure, which otherwise would not tell which case of the
    // table it came from.
    SCOPED_TRACE(k.message);
    HeadlessRun run = tune(folder, k.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.err, k.message)) << run.err;
  }
}

// A notch named by its cut-off is found afresh in every variant, so the tuned set has it at
// the angle that gives that cut-off there; no hold of the cut-off applies to it.
TEST(Tune, ACutoffNotchIsFoundAgainInTheTunedSet) {
  HeadlessFolder folder;
  // The first notch is named by its cut-off and the second by its angle, so one run shows both
  // kinds next to each other.
  HeadlessRun run = tune(
      folder, {"--angles", "25%,-15", "--max-evals", "200", "--jobs", "2", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json document = nlohmann::json::parse(run.out);
  ASSERT_EQ(document["found"], true);
  for (const char* which : {"start", "tuned"}) {
    const nlohmann::json& notch = document[which]["notches"][0];
    EXPECT_EQ(notch["cutoff_target"], 25) << which;
    // Much closer than the 0.5 allowed to a notch held by its angle, since here the angle itself
    // is solved for the cut-off.
    EXPECT_NEAR(mean_cutoff(notch), 25, 0.01) << which;
    EXPECT_FALSE(document[which]["notches"][1].contains("cutoff_target")) << which;
  }
  // The dimensions have changed, so the same 25 % is reached at another angle.
  EXPECT_NE(document["tuned"]["notches"][0]["angle"], document["start"]["notches"][0]["angle"]);
  const nlohmann::json& held = document["limits"]["cutoff_targets"];
  // Null stands for "no cut-off held": a notch found for its cut-off meets it by definition. The
  // angle listed with it is the one found in the starting set.
  EXPECT_TRUE(held[0]["mean_cutoff"].is_null());
  EXPECT_EQ(held[0]["angle"], document["start"]["notches"][0]["angle"]);
  EXPECT_TRUE(held[1]["mean_cutoff"].is_number());

  HeadlessRun text = tune(folder, {"--angles", "25%", "--max-evals", "50"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(contains(text.out, "notches 25%\n")) << text.out;
  EXPECT_TRUE(contains(text.out, "     25%  start ")) << text.out;
  // The bytes C2 B0 are the degree sign in UTF-8. The text shows the angle found, 16.790, because
  // the notch itself is named only by its percentage.
  EXPECT_TRUE(contains(text.out, "1.357  at 16.790\xC2\xB0\n")) << text.out;
}

TEST(Tune, FailedWriteOfStandardOutputEndsWithStatusTwoAndSaysWhy) {
  HeadlessFolder folder;
  for (const char* format : {"text", "json"}) {
    // The program's path is joined to its neighbours as adjacent string literals, so the macro has
    // to expand to a literal. A shell is needed for the redirections: on Linux writes to /dev/full
    // fail with "No space left on device", and the messages go to err in the test's folder.
    std::string command = "cd '" + folder.path().string() +
                          "' && " WALSCHAERTS_TUNE " --max-evals 20 --format " +
                          std::string(format) + " >/dev/full 2>err";
    int raw = std::system(command.c_str());
    // system() returns a wait status, from which the exit code can be taken only when the shell
    // ended normally.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << format;
    EXPECT_TRUE(contains(folder.read("err"),
                         "walschaerts-tune: cannot write standard output: No space left on device"))
        << format << ": " << folder.read("err");
  }
}

// The save is done before the result is written: when the result is lost the set is in the
// file all the same, and the status says so, so that a script does not save it twice.
TEST(Tune, SaveFollowedByAFailedStandardOutputEndsWithStatusFour) {
  HeadlessFolder folder;
  folder.write("sets", default_set("Start"));
  std::string command = "cd '" + folder.path().string() +
                        "' && " WALSCHAERTS_TUNE
                        " sets --angles 15 --max-evals 60 --save Tuned"
                        " >/dev/full 2>err";
  int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 4);
  // The whole of standard error is compared: first the cause, then the advice not to save again.
  // Any further line would fail the test.
  EXPECT_EQ(folder.read("err"),
            "walschaerts-tune: cannot write standard output: No space left on device\n"
            "walschaerts-tune: the tuned set was saved as \"Tuned\" in sets all the same; do not "
            "save it again\n");
  // The leading line end makes this a title on a line of its own after the first set.
  EXPECT_TRUE(contains(folder.read("sets"), "\nTuned\n"));
}

namespace {

// The smallest lead of either stroke over the notches given, in percent of the lap.
double least_lead(const nlohmann::json& notches, double lap) {
  // Starts above any real lead, so the first one replaces it. With a lap of 0.68 a lead of 0.0238
  // counts as 3.5. An empty list would return 1e9 and satisfy any lower bound.
  double least = 1e9;
  for (const nlohmann::json& notch : notches)
    for (const char* end : {"front", "back"})
      least = std::min(least, notch[end]["lead"].get<double>() / lap * 100);
  return least;
}

// Like least_lead, but for the port openings at full gear alone, and left as they are, since
// --min-port-opening is not a percentage.
double least_full_gear_port(const nlohmann::json& evaluation) {
  double least = 1e9;
  for (const nlohmann::json& notch : evaluation["held_full_gear"])
    for (const char* end : {"front", "back"})
      least = std::min(least, notch[end]["port"].get<double>());
  return least;
}

}  // namespace

// Each limit set tight holds in the tuned set: the figures the tuner reports for it, which
// are the report's once it is saved (checked above).
TEST(Tune, EachLimitSetTightHoldsInTheTunedSet) {
  // One limit to test: the arguments that set it, a part of the name it has in the list of binding
  // limits, and a function that takes the limited figure out of either the start or the tuned set.
  // The figure of a lower limit may be negated so that it can be checked as an upper one, as the
  // inclination is.
  struct Case {
    std::vector<std::string> arguments;
    const char* limit;
    std::function<double(const nlohmann::json& evaluation)> figure;
    double start_less_bound;  // the figure's bound, from the start's figure
    bool at_most;
  } cases[] = {
      {{"--max-mid-gear", "0.02"},
       "mid-gear lift arm",
       [](const nlohmann::json& e) { return e["mid_gear_lift_arm"].get<double>(); },
       0.02,
       true},
      {{"--max-inclination", "0.2"},
       "inclination below",
       [](const nlohmann::json& e) { return -e["inclination"].get<double>(); },
       0.2,
       true},
      {{"--min-full-cutoff", "0.3"},
       "mean cut-off at full gear forward",
       [](const nlohmann::json& e) {
         // Entry 0 of the held full gears is forward, entry 1 backward.
         const nlohmann::json& forward = e["held_full_gear"][0];
         return mean_cutoff(forward);
       },
       -0.3,
       false},
      {{"--min-lead", "3.5"},
       "lead at",
       [](const nlohmann::json& e) {
         // The lap is read from the evaluation itself, because the tuned set may have another lap
         // than the start.
         double lap = e["set"]["lap"].get<double>();
         return std::min(least_lead(e["notches"], lap), least_lead(e["held_full_gear"], lap));
       },
       0,
       false},
      {{"--min-port-opening", "0.366"},
       "port opening at full gear",
       least_full_gear_port,
       0,
       false},
  };
  HeadlessFolder folder;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.arguments[0]);
    std::vector<std::string> arguments = k.arguments;
    arguments.insert(arguments.end(), {"--max-evals", "4000", "--format", "json", "--jobs", "4"});
    HeadlessRun run = tune(folder, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["found"], true) << run.out;
    EXPECT_TRUE(document["start_breaks"].empty());
    const nlohmann::json& tuned = document["tuned"];
    // Both full gears must be present, or the smallest lead and port opening would be taken over
    // too few figures.
    ASSERT_EQ(tuned["held_full_gear"].size(), 2u);
    double start = k.figure(document["start"]), end = k.figure(tuned);
    // Lead and port opening are limited by the number given. The other limits are measured from
    // the start: --min-full-cutoff 0.3 allows a start of 80 to fall to 79.7, and --max-mid-gear
    // 0.02 allows a rise of 0.02.
    double bound = k.arguments[0] == "--min-lead" || k.arguments[0] == "--min-port-opening"
                       ? std::stod(k.arguments[1])
                       : start + k.start_less_bound;
    // The 1e-9 takes up rounding in a figure that lies right on its bound, where a limit set this
    // tight tends to leave it.
    if (k.at_most)
      EXPECT_LE(end, bound + 1e-9);
    else
      EXPECT_GE(end, bound - 1e-9);
    // Tight enough that the search leans on it.
    bool binds = false;
    // One match is enough, as several limits can bind at once and a name may say more than the
    // part searched for.
    for (const nlohmann::json& name : document["binding"])
      binds |= contains(name.get<std::string>(), k.limit);
    EXPECT_TRUE(binds) << document["binding"];
  }
}

TEST(Tune, ALimitTheStartBreaksIsToldBeforeTheSearch) {
  HeadlessFolder folder;
  // The start breaks the limit in backward gear, which is no error: the warning opens standard
  // error, the search goes on, the status is 0 and the text result says it again.
  HeadlessRun run = tune(folder, {"--min-lead", "4", "--max-evals", "100"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("walschaerts-tune: the starting set breaks front lead at full gear "
                          "backward, back lead at full gear backward; searching",
                          0),
            0u)
      << run.err;
  EXPECT_TRUE(contains(run.out, "\nthe starting set breaks front lead at full gear backward"))
      << run.out;
}

// A dimension stopped by its range is flagged, and the range suggested lets it go further.
TEST(Tune, ADimensionPinnedByItsRangeIsFlaggedWithTheRangeToWiden) {
  HeadlessFolder folder;
  // Tunes with the given range for qf and returns the value reached; the whole entry goes out
  // through the pointer. Index 2 is qf because the entries follow the order of --vary.
  auto tuned_qf = [&](const std::string& range, nlohmann::json* dimension) {
    HeadlessRun run = tune(folder, {"--vary", "pr,ao,qf", "--range", range, "--max-evals", "1000",
                                    "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    nlohmann::json document = nlohmann::json::parse(run.out);
    *dimension = document["dimensions"][2];
    return (*dimension)["tuned"].get<double>();
  };
  nlohmann::json qf;
  // Exact, because a dimension stopped by its range is put on the bound itself.
  EXPECT_EQ(tuned_qf("qf=9:9.3", &qf), 9.3);
  EXPECT_EQ(qf["pinned"], "upper");
  // The pinned end moves out by half the width of the range: 9 to 9.3 is 0.3 wide, so 9.3 becomes
  // 9.45. ASSERT, since the next run takes this string as its --range.
  ASSERT_EQ(qf["widen"], "qf=9:9.45");
  nlohmann::json wider;
  EXPECT_GT(tuned_qf(qf["widen"], &wider), 9.3);

  HeadlessRun text =
      tune(folder, {"--vary", "pr,ao,qf", "--range", "qf=9:9.3", "--max-evals", "1000"});
  // The change is given relative to the start: 0.175 on 9.125 is 1.918 %.
  for (const char* line : {"  qf       9.125000 ->     9.300000    +1.918 %  at upper bound\n",
                           "  qf ended on the edge of the range; to let them go further: --range "
                           "qf=9:9.45\n"})
    EXPECT_TRUE(contains(text.out, line)) << text.out;
}

// Without a DATAFILE the set is kept in the interactive program's data file here, whatever
// the case of its name, and that program offers it.
TEST(Tune, SaveWithoutADataFileKeepsTheSetWhereTheProgramFindsIt) {
  HeadlessFolder empty;
  HeadlessRun created = tune(empty, {"--max-evals", "100", "--save", "Tuned"});
  ASSERT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(empty.read("waldata").rfind("Tuned\n1\n", 0), 0u) << empty.read("waldata");

  HeadlessFolder folder;
  folder.write("WalData", default_set("Start"));
  HeadlessRun run = tune(folder, {"--max-evals", "100", "--save", "Tuned"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The set must have gone into WalData; a second file in lower case would hide it from a program
  // that opens the first.
  EXPECT_FALSE(folder.has("waldata"));
  EXPECT_EQ(run.err, "");
  HeadlessRun listed = folder.run(" ");
  EXPECT_TRUE(contains(listed.out, "Files available are:-\n\n1 Start\n2 Tuned\n")) << listed.out;

  // This replaces WalData with nine full sets, so the tuned one becomes the tenth. It is saved
  // with status 0, but with a warning, as the interactive program lists nine.
  std::string nine;
  for (int i = 1; i <= 9; ++i) nine += default_set("Set" + std::to_string(i));
  folder.write("WalData", nine);
  HeadlessRun tenth = tune(folder, {"--max-evals", "100", "--save", "Tenth"});
  ASSERT_EQ(tenth.status, 0) << tenth.err;
  EXPECT_TRUE(contains(tenth.err,
                       "the tuned set is set 10 of waldata; the interactive program "
                       "offers only the first 9"))
      << tenth.err;
}

namespace {

// The tuner with a budget that runs for minutes, sent SIGINT after the first progress line
// (the first with a best within the limits, when `finite_best`): its status and output.
HeadlessRun interrupted(const HeadlessFolder& folder, std::vector<std::string> arguments,
                        bool finite_best) {
  // Returned as it stands if the pipe cannot be made. The child keeps the test's working directory
  // and uses the folder for its output alone, so a data file named in the arguments would not be
  // looked for in the folder.
  HeadlessRun run;
  std::string out = (folder.path() / "out").string();
  arguments.insert(arguments.begin(), {WALSCHAERTS_TUNE, "--max-evals", "1000000", "--progress"});
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, which must not be changed from here until
  // execv; the words in front were inserted before for that reason.
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  int error_pipe[2];
  if (pipe(error_pipe) != 0) return run;
  pid_t child = fork();
  if (child == 0) {
    dup2(error_pipe[1], STDERR_FILENO);
    close(error_pipe[0]);
    int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDOUT_FILENO);
    execv(WALSCHAERTS_TUNE, argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers and flushing
    // the buffers copied from the test program.
    _exit(127);
  }
  // The parent must give up its own writing end, or the reads below would never come to the end of
  // the file.
  close(error_pipe[1]);
  FILE* progress = fdopen(error_pipe[0], "r");
  char line[512];
  bool seen = false;
  // Waiting for a progress line makes sure that the search is under way before the signal. If the
  // child ends first, the loop ends too and no signal is sent.
  while (!seen && std::fgets(line, sizeof line, progress)) {
    run.err += line;
    seen = contains(line, "tuning: ") && !(finite_best && contains(line, "best none yet"));
  }
  // After the signal the rest of standard error is read to its end before waitpid, so the child
  // cannot block on a full pipe while the parent waits for it.
  if (seen) kill(child, SIGINT);
  while (std::fgets(line, sizeof line, progress)) run.err += line;
  std::fclose(progress);
  int raw = 0;
  waitpid(child, &raw, 0);
  // A child killed by the signal gives -1, so a status of 130 proves that the tuner caught SIGINT
  // and ended by itself.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = folder.read("out");
  return run;
}

}  // namespace

// Ctrl-C once the progress shows a set within the limits: that set is the result, marked
// as stopped early, with status 130; before any, the output says so, with the same status.
TEST(Tune, InterruptedSearchReportsTheBestSoFarAsStoppedEarly) {
  HeadlessFolder folder;
  // With true the signal waits for a best within the limits; the run below passes false, as there
  // "best none yet" is all that ever comes.
  HeadlessRun run = interrupted(folder, {"--format", "json"}, true);
  EXPECT_EQ(run.status, 130) << run.err;
  nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["stopped_early"], true);
  ASSERT_EQ(document["found"], true);
  EXPECT_EQ(document["tuned"]["within_limits"], true);
  EXPECT_LT(document["tuned"]["balance"].get<double>(), document["start"]["balance"].get<double>());
  // Fewer variants than the budget show that the signal ended the search, not the count.
  EXPECT_LT(document["variants"].get<long>(), 1000000);

  // No gear of this valve leads by a fifth of its lap: nothing is ever within the limits.
  HeadlessRun none = interrupted(folder, {"--min-lead", "20"}, false);
  EXPECT_EQ(none.status, 130) << none.err;
  EXPECT_TRUE(contains(none.out,
                       "stopped early (Ctrl-C): no set within the limits was found "
                       "before the stop\n"))
      << none.out;
  EXPECT_TRUE(contains(none.err, "best none yet")) << none.err;
}

TEST(Tune, OnAGridEveryChangedDimensionIsAMultipleOfTheGrainAndKeepsTheLimits) {
  HeadlessFolder folder;
  HeadlessRun run = tune(folder, {"--grain", "1/64", "--max-evals", "2000", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json document = nlohmann::json::parse(run.out);
  ASSERT_EQ(document["found"], true) << run.out;
  EXPECT_EQ(document["grain"], 0.015625);
  EXPECT_GT(document["grain_variants"].get<long>(), 0);
  EXPECT_TRUE(document["grid_breaks"].empty());
  const nlohmann::json& tuned = document["tuned"];
  EXPECT_EQ(tuned["within_limits"], true);
  EXPECT_LT(tuned["balance"].get<double>(), document["start"]["balance"].get<double>());
  ASSERT_FALSE(document["changes"].empty());
  for (const nlohmann::json& change : document["changes"]) {
    // 1/64 is a power of two, so the product is exact and can be compared without a tolerance:
    // 9.171875 gives 587. Dimensions that kept their starting value are not in the list and need
    // not lie on the grid.
    double sixty_fourths = change["new"].get<double>() * 64;
    EXPECT_EQ(sixty_fourths, std::round(sixty_fourths)) << change;
  }
  // These two limits are intervals, given as a centre and the distance allowed to either side.
  const nlohmann::json& limits = document["limits"];
  for (const char* figure : {"mid_gear_lift_arm", "inclination"})
    EXPECT_LE(std::fabs(tuned[figure].get<double>() - limits[figure]["centre"].get<double>()),
              limits[figure]["reach"].get<double>())
        << figure;
}

// A grain too coarse for the limits: the best set on the grid is shown with the limits it
// breaks, and not saved.
TEST(Tune, WhenNoSetOnTheGridKeepsTheLimitsTheBestThereIsShownWithWhatItBreaks) {
  HeadlessFolder folder;
  folder.write("sets", default_set("Start"));
  // With a grain of 1 the four dimensions can take whole numbers only, too far apart to hold the
  // cut-off. The status is still 0, so a script has to look at the output to learn that nothing
  // was saved.
  HeadlessRun run = tune(folder, {"sets", "--grain", "1", "--vary", "ao,pr,qf,pk", "--max-evals",
                                  "1000", "--save", "Tuned"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out,
                       "no set on the grid near the answer keeps every limit: this, the "
                       "best there, breaks cut-off below its target at 25"))
      << run.out;
  EXPECT_TRUE(contains(run.err, "the tuned set was not saved: on the grid it breaks")) << run.err;
  EXPECT_EQ(folder.read("sets"), default_set("Start"));
}

// The options echoed, defaults worked out among them, give the very same run again.
TEST(Tune, TheOptionsEchoedRepeatTheRun) {
  HeadlessFolder folder;
  HeadlessRun first = tune(folder, {"--angles", "15,-15", "--max-evals", "150", "--seed", "3",
                                    "--weights", "back=0.5", "--format", "json"});
  ASSERT_EQ(first.status, 0) << first.err;
  nlohmann::json document = without_timing(first.out);
  std::vector<std::string> again = document["options"].get<std::vector<std::string>>();
  // --min-lead and --range were not given above, so their presence shows that the defaults are
  // written out too.
  for (const char* word : {"--min-lead", "--range", "--seed", "--weights"})
    EXPECT_NE(std::find(again.begin(), again.end(), word), again.end()) << word;
  again.insert(again.end(), {"--format", "json"});
  HeadlessRun second = tune(folder, again);
  ASSERT_EQ(second.status, 0) << second.err;
  // The document contains the echoed options as well, so the second run must also echo the very
  // list it was given.
  EXPECT_EQ(without_timing(second.out), document);
}
