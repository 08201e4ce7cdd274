// Without --unit every output reads as it always has; with it, every length of the text is
// labelled and the JSON names the unit.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>
#include <string>

#include "support/contains.h"

namespace {

using support::contains;

// Standard error is merged into the output, so a complaint from the program shows up in the
// comparison that fails. A pipe that cannot be opened gives an empty string, which none of the
// expected texts matches.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  // Appends exactly the n bytes read, as the buffer has no terminating zero and the last block is
  // usually short.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// WALSCHAERTS_REPORT and WALSCHAERTS_TUNE are macros the build must define as string literals with
// the commands to run.
std::string report(const std::string& arguments) {
  return output_of(std::string(WALSCHAERTS_REPORT) + " " + arguments);
}

// The tuner's time taken is its only figure that differs from run to run.
std::string tune(const std::string& arguments) {
  // The small number of evaluations keeps the run short, and one job keeps the thread count in the
  // text fixed. The test's own arguments come last.
  std::string out = output_of(std::string(WALSCHAERTS_TUNE) +
                              " --angles 15 --max-evals 20 --jobs 1 --max-die 2 " + arguments);
  // Turns "tried in 1.37 s" into "tried in 0.00 s", the form the expected text has. Output without
  // that phrase passes through unchanged.
  return std::regex_replace(out, std::regex("tried in [0-9.]+ s"), "tried in 0.00 s");
}

// Compared character by character, blanks and column widths included. The means follow from the
// two ends: (63.0 + 60.4) / 2 = 61.7 forward and (63.9 + 62.5) / 2 = 63.2 backward.
const char* const report_without_unit =
    "Walschaerts valve gear: Dariziri_Zora, piston valves\n"
    "return crank follows main crank by 92.835 degrees; centre of curvature of link to r 24.824\n"
    "inclination of gear -0.039 degrees; mid-gear lift arm -0.031 degrees; mean valve position "
    "-5.685\n"
    "eccentric rod ro 16.845 (as given); lap 0.680, port width 0.594\n"
    "link swing over a revolution 19.97 degrees front, 19.14 degrees back\n"
    "full gear forward 45.000 degrees: cut-off 63.0 front, 60.4 back, mean 61.7\n"
    "full gear backward -45.000 degrees: cut-off 63.9 front, 62.5 back, mean 63.2\n"
    "Lengths in the set's unit; cut-off, release and compression in percent of the stroke in "
    "which they happen.\n"
    "\n"
    "           |------------- front of cylinder -------------||-------------- back of cylinder "
    "-------------|\n"
    "    angle      lead     port  cut-off  release   compr.      lead     port  cut-off  "
    "release   compr.   maxdie\n"
    "   15.000     0.031    0.088     18.5     71.5     70.5     0.031    0.124     24.9     "
    "70.5     71.5    1.215\n";

// The figures hang together, which helps when checking a change. The full-gear floors are the
// starting means less the 5 points of --min-full-cutoff: 61.66 - 5 = 56.66. pk goes from 19 to
// 17.967997, a change of -1.032003 / 19 = -5.432 %. The squares of the eight percentages add up to
// about 64.9, and times the near weight of 0.0001 that is the nearness of 0.00649. The tuned
// dimensions depend on the path of the search, so a change to the seed, the order of the variants
// or the objective can alter them.
const char* const tune_without_unit =
    "Tuning Dariziri_Zora, piston valves; notches 15\n"
    "limits: link swing at most 25 degrees either side, die displacement at most 2;\n"
    "        mid-gear lift arm within 2 degrees of -0.031;\n"
    "        inclination within 1 degrees of -0.039;\n"
    "        mean cut-off within 0.5 points of 15: 21.68 %;\n"
    "        full-gear mean cut-off at least 56.66 % forward (at 45.000), 58.20 % backward (at "
    "-45.000);\n"
    "        lead at least 1.95 % of the lap at every notch and at full gear\n"
    "options: --angles 15 --vary ao,ro,pr,qt,qf,fa,pk,ka --range "
    "ao=2.7:3.3,ro=15.16086:18.52994,pr=8.55:10.45,qt=4.95:6.05,qf=8.2125:10.0375,fa=9:11,pk=17.1:"
    "20.9,ka=9:11 --hold-cutoff --max-swing 25 --max-die 2 --max-mid-gear 2 --max-inclination 1 "
    "--min-full-cutoff 5 --min-lead 1.951019683914118 --min-port-opening none --weights "
    "cut=1,lead=1,die=0,fwd=1,back=1,near=1e-04 --max-evals 20 --seed 1\n"
    "\n"
    "Dimensions changed (in the set's unit):\n"
    "  pk      19.000000 ->    17.967997    -5.432 %\n"
    "  qf       9.125000 ->     9.150816    +0.283 %\n"
    "  qt       5.500000 ->     5.556849    +1.034 %\n"
    "  pr       9.500000 ->     9.754806    +2.682 %\n"
    "  ao       3.000000 ->     3.060097    +2.003 %\n"
    "  fa      10.000000 ->    10.169164    +1.692 %\n"
    "  ka      10.000000 ->    10.012969    +0.130 %\n"
    "  ro      16.845400 ->    17.602521    +4.495 %\n"
    "\n"
    "Lengths in the set's unit; cut-off in percent of the stroke.\n"
    "                  |--------- front ---------| |---------- back ---------|\n"
    "   notch              lead     port  cut-off      lead     port  cut-off    maxdie\n"
    "      15  start      0.031    0.088     18.5     0.031    0.124     24.9     1.215\n"
    "          tuned      0.038    0.104     21.4     0.036    0.117     22.5     1.271\n"
    "  at the starting set's full gear, held there for the limits:\n"
    "  45.000  start      0.033    0.382     63.0     0.033    0.520     60.4     3.180\n"
    "          tuned      0.047    0.424     63.3     0.042    0.452     57.3     3.268\n"
    " -45.000  start      0.027    0.369     63.9     0.027    0.501     62.5     3.251\n"
    "          tuned      0.017    0.371     60.5     0.023    0.518     65.0     3.466\n"
    "\n"
    "                                   start                          tuned\n"
    "mid-gear lift arm, degrees         -0.031                         1.567\n"
    "inclination of gear, degrees       -0.039                         -0.075\n"
    "link swing front/back, degrees     19.97/19.14                    19.71/16.99\n"
    "full gear forward: angle, cut-off  45.000: 63.0/60.4, mean 61.7   45.000: 63.3/57.3, mean "
    "60.3\n"
    "full gear backward: angle, cut-off -45.000: 63.9/62.5, mean 63.2  -45.000: 60.5/65.0, mean "
    "62.8\n"
    "\n"
    "limits binding in the tuned set: none\n"
    "balance (cut 1, lead 1, die 0; fwd 1, back 1):  start 40.8963;  tuned 1.30316\n"
    "nearness (near 0.0001):  tuned 0.00649368\n"
    "21 variants tried in 0.00 s on 1 thread\n"
    "to save it: walschaerts-tune --angles 15 --max-evals 20 --jobs 1 --max-die 2 --seed 1 --save "
    "TITLE\n";

}  // namespace

// Full equality for the text, so a unit label that slips in without --unit fails. For JSON the key
// must be absent altogether: contains() would be true even for a null value.
TEST(Unit, WithoutItTheOutputsAreAsBefore) {
  EXPECT_EQ(report("--angles 15"), report_without_unit);
  EXPECT_EQ(tune(""), tune_without_unit);
  EXPECT_FALSE(nlohmann::json::parse(report("--angles 15 --format json")).contains("unit"));
  EXPECT_FALSE(nlohmann::json::parse(tune("--format json")).contains("unit"));
}

// Looks for fragments that carry a label, not for the whole text. The numbers are those of the run
// without --unit, such as 24.824 and -5.685: the option names the unit and converts nothing.
TEST(Unit, EveryLengthOfTheTextIsLabelledAndTheJsonNamesIt) {
  std::string reported = report("--angles 15 --unit mm");
  // The last fragment spans the header, the row of units and the start of the first data row, so
  // it also fixes that the units stand directly between the two. Angles are in deg, events in mm
  // for lengths and % for shares of the stroke.
  for (const char* labelled :
       {"centre of curvature of link to r 24.824 mm\n", "mean valve position -5.685 mm\n",
        "eccentric rod ro 16.845 mm (as given); lap 0.680 mm, port width 0.594 mm\n",
        "Lengths in millimetres; cut-off",
        "   maxdie\n"
        "      deg        mm       mm        %        %        %        mm       mm        %    "
        "    %        %       mm\n   15.000 "})
    EXPECT_TRUE(contains(reported, labelled)) << labelled << "\nin\n" << reported;

  // Inches here and millimetres above, so both unit names are tried in the text; the JSON checks
  // below swap them between the two programs.
  std::string tuned = tune("--unit in");
  // The limit on the die displacement is a length as well and gets its label, though its value
  // comes from the command line and not from the set.
  for (const char* labelled :
       {"die displacement at most 2 in;",
        "Dimensions changed (in inches):", "Lengths in inches; cut-off",
        "    maxdie\n"
        "     deg                in       in        %        in       in        %        in\n"
        "      15  start "})
    EXPECT_TRUE(contains(tuned, labelled)) << labelled << "\nin\n" << tuned;

  // A missing key would read as null here, which differs from "in", so the check fails without a
  // separate contains().
  EXPECT_EQ(nlohmann::json::parse(report("--angles 15 --format json --unit in"))["unit"], "in");
  EXPECT_EQ(nlohmann::json::parse(tune("--format json --unit mm"))["unit"], "mm");
  // CSV is a header of names over numbers, the same in any unit.
  EXPECT_EQ(report("--angles 15 --format csv --unit mm"), report("--angles 15 --format csv"));
}
