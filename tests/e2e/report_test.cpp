// The batch report end to end: walschaerts-report against the interactive program.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "gear/valve_events.h"
#include "support/screen_shot.h"

namespace {

// The default set in the data file's form, with `ab`, `pr` and `ro` replaceable.
std::string default_set(const std::string& name, double ab = 4.25, double pr = 9.5,
                        double ro = 16.8454) {
  // One value to a line, 21 lines with the title first, so a test can edit a set by replacing text
  // between newlines. %g keeps six significant digits, just enough for the default ro of 16.8454.
  // snprintf cuts at 511 characters, so a very long title would lose the numbers at the end.
  char text[512];
  std::snprintf(text, sizeof text,
                "%s\n1\n8.25\n19\n20.625\n9.125\n5.5\n%g\n34\n0\n%g\n3\n0.594\n0.68\n1.875\n11.25\n"
                "6\n0\n10\n10\n%g\n",
                name.c_str(), ab, pr, ro);
  return text;
}

// Runs the batch program in the test's folder, so the file names in the arguments are relative to
// it. The result carries status, out and err.
HeadlessRun report(const HeadlessFolder& folder, const std::vector<std::string>& arguments) {
  return folder.run_program(WALSCHAERTS_REPORT, arguments);
}

// Reading stops at the first word that is not a number, so the result may be shorter than the
// line. Callers use at() or check the size.
std::vector<double> numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b". The tests that count lines from the end rely on this.
std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits at any run of white space, so the padding of a table does not matter. A blank cell would
// vanish and shift the ones after it, which is why the table must show "-" for a missing value.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> all;
  for (std::string word; in >> word;) all.push_back(word);
  return all;
}

// Rebuilds the interactive row from the JSON: seven columns of nine characters, lengths to three
// decimals and cut-offs to one. A cut-off of null makes get<double> throw, so this suits only
// angles at which both cut-offs exist.
std::string row_as_drawn(const nlohmann::json& angle) {
  char row[128];
  const auto& f = angle["front"];
  const auto& b = angle["back"];
  std::snprintf(row, sizeof row, "%9.3f%9.3f%9.1f%9.3f%9.3f%9.1f%9.3f", f["lead"].get<double>(),
                f["port"].get<double>(), f["cutoff"].get<double>(), b["lead"].get<double>(),
                b["port"].get<double>(), b["cutoff"].get<double>(), angle["maxdie"].get<double>());
  return row;
}

}  // namespace

// Two comparisons tie the batch figures to the interactive run: the row as drawn, at the precision
// of the screen, and the events computed again from the results file, at a finer one.
TEST(Report, DefaultSetAgreesWithTheInteractiveRowAndResults) {
  HeadlessFolder folder;
  HeadlessRun interactive = folder.run("  NO15\\r99\\r ", {"--shots", "shots"});
  ASSERT_EQ(interactive.status, 0) << interactive.err;
  HeadlessRun batch = report(folder, {"--angles", "15", "--format", "json"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  nlohmann::json angle = nlohmann::json::parse(batch.out)["angles"][0];

  // The text expected is 68 characters: the angle in two, three spaces, then seven columns of
  // nine.
  Shot screen = read_shot(interactive.folder / "shots" / "final.png");
  EXPECT_EQ(text_at(screen, 50, 335, 70), "15" + std::string(3, ' ') + row_as_drawn(angle));

  // The results file holds the same revolution to six decimals.
  std::vector<std::string> lines = interactive.lines("results");
  // The first line is skipped, which leaves 361 pairs. valve_events below gets bare pointers and
  // no count, so the length has to be right before it reads them.
  ASSERT_EQ(lines.size(), 362u);
  std::vector<double> p, v;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double> pair = numbers(lines[i]);
    // at() throws on a line with fewer than two numbers, so a malformed results file fails the
    // test instead of supplying stray values.
    p.push_back(pair.at(0));
    v.push_back(pair.at(1));
  }
  // 4.25 and 0.68 repeat the ab and the lap of the default set. They must change with it, or the
  // events would be worked out for another gear.
  gear::ValveEvents events = gear::valve_events(p.data(), v.data(), 4.25, 0.68);
  EXPECT_NEAR(events.front.lead.value, angle["front"]["lead"].get<double>(), 1e-5);
  // The cut-off is a percentage found from samples rounded to six decimals, so it gets a wider
  // tolerance than the lead and the port opening.
  EXPECT_NEAR(events.front.cutoff.value, angle["front"]["cutoff"].get<double>(), 1e-3);
  EXPECT_NEAR(events.back.port.value, angle["back"]["port"].get<double>(), 1e-5);
}

// A lap of 5 (0.5 mistyped) is more than the valve's travel: it never opens either port. The
// report has no cut-off and says why; the interactive row keeps the figure its search gives.
TEST(Report, AValveThatNeverOpensHasNoCutoffWhereTheInteractiveRowKeepsItsFigure) {
  HeadlessFolder folder;
  std::string set = default_set("Overlapped");
  // The newlines on both sides make the match a whole line. The six characters replaced are the
  // four of 0.68 and its two newlines. If the set no longer held that line, replace would throw
  // rather than leave the lap as it was.
  set.replace(set.find("\n0.68\n"), 6, "\n5\n");
  folder.write("waldata", set);
  HeadlessRun interactive = folder.run(" x NO15\\r99\\r ", {"--shots", "shots"});
  ASSERT_EQ(interactive.status, 0) << interactive.err;
  Shot screen = read_shot(interactive.folder / "shots" / "final.png");
  // The figure is pinned although it is no possible percentage of a stroke, because the
  // interactive row is meant to stay as it is while the report changes.
  EXPECT_NE(text_at(screen, 50, 335, 70).find("-24814.3"), std::string::npos);

  HeadlessRun text = report(folder, {"waldata", "--angles", "15,0"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<std::string> lines = lines_of(text.out);
  // Counted from the end, the output is the row for 15, the row for 0, an empty line and the
  // explanation. The size is checked first because the indexes below reach back four lines.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 1],
            "the valve never opens either port at 15\xC2\xB0 and 0\xC2\xB0");
  EXPECT_EQ(lines[lines.size() - 2], "");
  std::vector<std::string> row = words(lines[lines.size() - 4]);
  // The angle comes first, then five front values, five back values and one more. So each back
  // value stands five places after its front one: cut-off at 3 and at 8.
  ASSERT_EQ(row.size(), 12u) << lines[lines.size() - 4];
  EXPECT_EQ(row[3], "-");       // front cut-off
  EXPECT_EQ(row[8], "-");       // back cut-off
  EXPECT_EQ(row[1], "-4.289");  // the lead as it is

  HeadlessRun csv = report(folder, {"waldata", "--angles", "15", "--format", "csv"});
  std::vector<std::string> cells;
  // Splitting at commas keeps an empty cell in the middle of the row but would drop one at its
  // end. The count of 12 therefore holds only while the last column has a value.
  std::istringstream csv_row(lines_of(csv.out).at(1));
  for (std::string cell; std::getline(csv_row, cell, ',');) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 12u) << csv.out;
  EXPECT_EQ(cells[3], "");  // front_cutoff
  EXPECT_EQ(cells[8], "");  // back_cutoff
  EXPECT_NE(cells[2], "");  // front_port, negative

  HeadlessRun json = report(folder, {"waldata", "--angles", "15", "--format", "json"});
  nlohmann::json front = nlohmann::json::parse(json.out)["angles"][0]["front"];
  // The missing cut-off takes the form of each format: "-" in the text, an empty cell in CSV, null
  // with a reason beside it in JSON. The other events stay numbers, the port opening a negative
  // one because the lap is never passed.
  EXPECT_TRUE(front["cutoff"].is_null());
  EXPECT_EQ(front["why"], "the valve never opens the front port");
  EXPECT_LT(front["port"].get<double>(), 0);
  EXPECT_TRUE(front["release"].is_number());
}

// The figure that a percentage target is matched against. In full gear forward, 63.0 front and
// 60.4 back give 61.7. Both cut-offs must be numbers, since get<double> throws on null.
double mean_cutoff(const nlohmann::json& angle) {
  return (angle["front"]["cutoff"].get<double>() + angle["back"]["cutoff"].get<double>()) / 2;
}

TEST(Report, NotchesByCutoffKeepTheirOrderBesideTheAnglesFound) {
  HeadlessFolder folder;
  // Targets and plain angles are mixed, and 15 appears both as a cut-off and as an angle, so
  // confusing the two or sorting the list would show in the checks below.
  std::vector<std::string> list = {"--angles", "15%,0,-15%,15"};
  // The shared angles go in front of the options of each run. The vector is taken by value, so no
  // run changes the list for the next.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), list.begin(), list.end());
    return more;
  };
  HeadlessRun json = report(folder, with({"--format", "json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json document = nlohmann::json::parse(json.out);
  // This refers into document, which therefore has to outlive it. Parsing and indexing in one
  // expression would leave it dangling.
  const nlohmann::json& angles = document["angles"];
  ASSERT_EQ(angles.size(), 4u);
  EXPECT_EQ(angles[0]["cutoff_target"], 15);
  EXPECT_NEAR(angles[0]["angle"].get<double>(), 11.29, 0.01);
  EXPECT_NEAR(mean_cutoff(angles[0]), 15, 0.01);
  EXPECT_TRUE(angles[1]["cutoff_target"].is_null());
  EXPECT_EQ(angles[1]["angle"], 0);
  // The sign of a target picks the direction of gear and is not part of the cut-off: -15% gives a
  // negative lift-arm angle, yet the mean cut-off checked below is +15.
  EXPECT_EQ(angles[2]["cutoff_target"], -15);
  EXPECT_NEAR(angles[2]["angle"].get<double>(), -11.39, 0.01);
  EXPECT_NEAR(mean_cutoff(angles[2]), 15, 0.01);
  EXPECT_EQ(angles[3]["angle"], 15);
  EXPECT_EQ(document["setup"]["full_gear"]["forward"]["angle"], 45);
  EXPECT_NEAR(document["setup"]["full_gear"]["backward"]["mean_cutoff"].get<double>(), 63.2, 0.05);

  HeadlessRun text = report(folder, with({}));
  EXPECT_NE(text.out.find("full gear forward 45.000 degrees: cut-off 63.0 front, 60.4 back, mean "
                          "61.7\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\n     15% \xE2\x86\x92    11.291 "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n    -15% \xE2\x86\x92   -11.387 "), std::string::npos) << text.out;
  // The angle ends in column 20 in all three forms. "     15%", a space, the arrow, four spaces
  // and "11.291" come to 20, as do fifteen spaces and "0.000". The arrow is three bytes in UTF-8
  // but one column, so padding counted in bytes would break the alignment.
  EXPECT_NE(text.out.find("\n               0.000 "), std::string::npos) << text.out;

  std::vector<std::string> csv = lines_of(report(folder, with({"--format", "csv"})).out);
  // A header and one line for each of the four notches. A plain angle in a list that has targets
  // leaves its first cell empty, so its line starts with a comma.
  ASSERT_EQ(csv.size(), 5u);
  EXPECT_EQ(csv[0].substr(0, 30), "cutoff_target,angle,front_lead");
  EXPECT_EQ(csv[1].substr(0, 6), "15,11.");
  EXPECT_EQ(csv[2].substr(0, 3), ",0,");

  // The poses and the animation of a cut-off notch are made at its angle found and say so.
  std::vector<std::string> poses =
      lines_of(report(folder, {"--angles", "25%,15", "--poses", "-", "--step", "180"}).out);
  // A step of 180 gives three crank positions, 0, 180 and 360, for each of two notches: six rows
  // after the header. The second notch therefore starts at row 4.
  ASSERT_EQ(poses.size(), 7u);
  EXPECT_EQ(poses[0].substr(0, 29), "cutoff_target,lift_arm_angle,");
  EXPECT_EQ(poses[1].substr(0, 9), "25,16.790");
  EXPECT_EQ(poses[4].substr(0, 6), ",15,0,");
  nlohmann::json posed =
      nlohmann::json::parse(report(folder, {"--angles", "25%,15", "--poses", "-", "--step", "180",
                                            "--poses-format", "json"})
                                .out);
  // The list runs parallel to the notches, with null holding the place of the plain angle, so that
  // an index means the same notch in both.
  EXPECT_EQ(posed["cutoff_targets"], nlohmann::json::parse("[25, null]"));
  EXPECT_NE(report(folder, {"--angles", "25%", "--svg-motion", "-"})
                .out.find("mean cut-off 25% at lift-arm angle 16.79 degrees"),
            std::string::npos);

  // Without a target no column of them, in any form.
  EXPECT_EQ(lines_of(report(folder, {"--angles", "15", "--format", "csv"}).out).at(0).substr(0, 16),
            "angle,front_lead");
  nlohmann::json plain =
      nlohmann::json::parse(report(folder, {"--angles", "15", "--format", "json"}).out);
  // The key is left out altogether here, whereas a plain angle beside a target has it as null.
  EXPECT_FALSE(plain["angles"][0].contains("cutoff_target"));
  EXPECT_EQ(report(folder, {"--angles", "15"}).out.find("target"), std::string::npos);
}

TEST(Report, CutoffTargetsOutOfReachAreRefusedWithTheReach) {
  // One case for each way to miss: past full gear, too small in the direction its sign names, and
  // zero, which has no sign to pick a direction and so is told the forward range. In the first,
  // the good angle 15 does not save the list: nothing is printed for it either.
  struct Case {
    const char* angles;
    const char* refusal;
  } cases[] = {
      {"15,85%", "cut-off 85% is beyond full gear forward: 61.7% at 45\xC2\xB0"},
      {"-1%", "cut-off -1% is below the first notch that admits steam backward: 2.1% at 0\xC2\xB0"},
      {"0%",
       "cut-off 0% is no notch: forward gear reaches 2.1% at 0\xC2\xB0 to 61.7% at 45\xC2\xB0"},
  };
  HeadlessFolder folder;
  for (const Case& k : cases) {
    HeadlessRun run = report(folder, {"--angles", k.angles});
    EXPECT_EQ(run.status, 2) << k.angles;
    EXPECT_EQ(run.out, "") << k.angles;
    EXPECT_NE(run.err.find(k.refusal), std::string::npos) << run.err;
  }
}

TEST(Report, PngDiagramEqualsTheInteractiveScreen) {
  HeadlessFolder folder;
  // The angles are entered in the order of the --angles list below, because the rows stand in that
  // order and a different one would change the picture.
  HeadlessRun interactive = folder.run("  NO15\\r0\\r-15\\r99\\r ", {"--shots", "shots"});
  ASSERT_EQ(interactive.status, 0) << interactive.err;
  HeadlessRun batch = report(folder, {"--angles", "15,0,-15", "--png", "diagram.png"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  Shot want = read_shot(interactive.folder / "shots" / "final.png");
  Shot got = read_shot(batch.folder / "diagram.png");
  // Counts every differing pixel but reports only the first three, so a shifted image does not
  // flood the log. The increment comes after the comparison in the condition, so equal pixels are
  // not counted.
  int differing = 0;
  for (int y = 0; y < 440; ++y)  // the grid, the ovals, the header and the rows
    for (int x = 0; x < platform::Framebuffer::width; ++x)
      if (want.at(x, y) != got.at(x, y) && differing++ < 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
  EXPECT_EQ(differing, 0);
}

TEST(Report, SetsChosenByNumberOrTitleAndRoComputed) {
  HeadlessFolder folder;
  // Three complete sets one after another in one file, numbered from 1. The second differs in ab,
  // so the JSON shows which was picked. The third has ro 0, which asks for it to be computed.
  folder.write("sets", default_set("First") + default_set("Second", 4.5) +
                           default_set("Unsized", 4.25, 9.5, 0));
  HeadlessRun by_title = report(folder, {"sets", "--set", "Second", "--format", "json"});
  ASSERT_EQ(by_title.status, 0) << by_title.err;
  EXPECT_EQ(nlohmann::json::parse(by_title.out)["set"]["ab"], 4.5);
  HeadlessRun by_number = report(folder, {"sets", "--set", "2", "--format", "json"});
  // The two ways to choose must give the same bytes, so the output cannot depend on how the set
  // was named.
  EXPECT_EQ(by_number.out, by_title.out);

  HeadlessRun computed =
      report(folder, {"sets", "--set", "3", "--ro-criterion", "total", "--format", "json"});
  ASSERT_EQ(computed.status, 0) << computed.err;
  nlohmann::json document = nlohmann::json::parse(computed.out);
  EXPECT_NEAR(document["set"]["ro"].get<double>(), 16.359, 5e-4);
  EXPECT_NEAR(document["setup"]["b"].get<double>(), 93.453, 5e-4);
  EXPECT_EQ(document["setup"]["ro_computed"], true);
}

// The link's swing over a revolution against the start-up line that estimates it from the
// two extreme positions of the link foot, for ro computed by either criterion. With the
// half-stroke rod the link swings further back than front, so a swap of the sides shows.
TEST(Report, LinkSwingAgreesWithTheStartUpSwingLine) {
  // The key answers the interactive program's question, and the criterion is the same choice as an
  // option of the report.
  struct Case {
    const char* key;
    const char* criterion;
  } cases[] = {{"1", "total"}, {"2", "half"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.criterion);
    HeadlessFolder folder;
    folder.write("waldata", default_set("Unsized", 4.25, 9.5, 0));
    HeadlessRun interactive = folder.run(std::string(" x") + k.key + " NO99\\r ");
    ASSERT_EQ(interactive.status, 0) << interactive.out << interactive.err;
    double front_line = 0, back_line = 0;
    std::size_t at = interactive.out.find("front swing=");
    ASSERT_NE(at, std::string::npos) << interactive.out;
    // Both numbers must be read, or a zero left from the initialisation would be compared. A space
    // in the format matches any run of white space, so the padding of the line may vary.
    ASSERT_EQ(std::sscanf(interactive.out.c_str() + at, "front swing=%lf backswing=%lf",
                          &front_line, &back_line),
              2);

    HeadlessRun batch =
        report(folder, {"waldata", "--ro-criterion", k.criterion, "--format", "json"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    nlohmann::json setup = nlohmann::json::parse(batch.out)["setup"];
    double front = setup["swing_front"].get<double>(), back = setup["swing_back"].get<double>();
    EXPECT_NEAR(front, front_line, 0.3);
    EXPECT_NEAR(back, back_line, 0.3);
    // The tolerance of 0.3 could let swapped sides pass when they differ by little more than 0.1.
    // The order is therefore checked on its own, in the start-up line and in the report.
    if (std::string(k.criterion) == "half") {
      EXPECT_LT(front_line, back_line);
      EXPECT_GT(back - front, 0.1) << "front " << front << ", back " << back;
    }

    HeadlessRun text = report(folder, {"waldata", "--ro-criterion", k.criterion});
    char line[96];
    // The line is built from the unrounded JSON values, so the text has to be the same two figures
    // rounded to two decimals.
    std::snprintf(line, sizeof line,
                  "link swing over a revolution %.2f degrees front, %.2f degrees back\n", front,
                  back);
    EXPECT_NE(text.out.find(line), std::string::npos) << text.out;
  }
}

TEST(Report, OutputFilesAndFormats) {
  HeadlessFolder folder;
  HeadlessRun run = report(
      folder, {"--sweep", "-10:10:5", "--angles", "12.5", "--format", "csv", "--svg", "ovals.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<double> angles;
  std::istringstream csv(run.out);
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) angles.push_back(std::stod(line.substr(0, line.find(','))));
  // The sweep includes both its ends, five angles, and the single angle comes before them although
  // --angles was typed after --sweep. The chart then has one polyline for each of the six.
  EXPECT_EQ(angles, (std::vector<double>{12.5, -10, -5, 0, 5, 10}));
  pugi::xml_document svg;
  ASSERT_TRUE(svg.load_string(folder.read("ovals.svg").c_str()));
  EXPECT_EQ(svg.select_nodes("//polyline").size(), 6u);
}

TEST(Report, ErrorsGiveTheirStatusAndAClearMessage) {
  HeadlessFolder folder;
  folder.write("two", default_set("Alpha") + default_set("Beta"));
  folder.write("empty", "not a set\n");
  folder.write("unsized", default_set("Unsized", 4.25, 9.5, 0));
  // This set reads without error and fails only once the gear is solved, which is why its case
  // expects status 3.
  folder.write("broken", default_set("Broken", 12));  // crank longer than the lever
  std::string two_valves = default_set("Twofold");
  // The first line holding just 1 is the valve type, right after the title, so find reaches it
  // before any other value.
  folder.write("twofold", two_valves.replace(two_valves.find("\n1\n"), 3, "\n2\n"));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 2 stands for a request that cannot be taken up: a bad option, file or set. Status 3
  // means that the gear itself cannot be assembled. Each message is a fragment to be found in
  // standard error. A sweep 0:50:1 is one angle over the limit of 50 because both ends count.
  const Case cases[] = {
      {{"--bogus"}, 2, "--bogus"},
      {{"--format", "xml"}, 2, "--format"},
      {{"--angles", "15,x"}, 2, "\"x\" is not a number"},
      {{"--sweep", "0:10:-1"}, 2, "--sweep"},
      {{"--angles", "1,2,3,4,5,6", "--png", "p.png"}, 2, "at most five"},
      {{"--sweep", "0:50:1", "--svg", "c.svg"}, 2, "at most 50 angles on one chart, 51 were given"},
      {{"--svg", "no/such/folder.svg"}, 2, "cannot write no/such/folder.svg: No such file"},
      {{"--png", "no/such/folder.png"}, 2, "cannot write no/such/folder.png: No such file"},
      {{"--set", "2"}, 2, "none was given"},
      {{"missing"}, 2, "cannot read missing"},
      {{"empty"}, 2, "no complete gear set"},
      {{"two"}, 2, "1 Alpha\n  2 Beta"},
      {{"two", "--set", "Gamma"}, 2, "no set \"Gamma\""},
      {{"two", "--set", "3"}, 2, "no set \"3\""},
      {{"unsized"}, 2, "--ro-criterion"},
      {{"twofold"},
       2,
       "set \"Twofold\" has valve type 2; it must be 1 (piston valves) or -1 (slide valves)"},
      {{"broken", "--angles", "15"},
       3,
       "the gear cannot be assembled in the mid-gear pass: the combination lever es must be "
       "longer than the crank ab: the radius-rod pin E cannot be placed at the end of the stroke "
       "(Maximum number of iterations exceeded in RTSEC)\n"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& w : c.arguments) words += w + " ";
    SCOPED_TRACE(words);
    HeadlessRun run = report(folder, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Standard output stays empty on every failure, so a program reading it never takes a partial
    // table for a result.
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(folder.has("p.png"));
}

// A length no gear can have ends the run before anything is written, naming it.
TEST(Report, ImpossibleLengthsAreRefusedBeforeAnyOutput) {
  HeadlessFolder folder;
  const struct {
    const char* line;  // the set on one line: name piston yg pk eh qf qt ab ... ro
    const char* fault;
  } cases[] = {
      {"T 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 0.594 nan 1.875 11.25 6 0 10 10 16.8454",
       "lap is nan"},
      {"T 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 0.594 1e308 1.875 11.25 6 0 10 10 16.8454",
       "lap is 1e+308"},
      {"T 1 8.25 19 20.625 9.125 5.5 0 34 0 9.5 3 0.594 0.68 1.875 11.25 6 0 10 10 16.8454",
       "ab is 0"},
      {"T 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 -inf 0.68 1.875 11.25 6 0 10 10 16.8454",
       "pw is -inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    folder.write("sets", std::string(c.line) + "\n");
    // Written again for each case, so that every one starts with a file to lose. m.svg does not
    // exist beforehand: together they show that an old file is not touched and a new one is not
    // made.
    folder.write("chart.svg", "kept");
    HeadlessRun run =
        report(folder, {"sets", "--angles", "15", "--svg", "chart.svg", "--svg-motion", "m.svg"});
    EXPECT_EQ(run.status, 2);
    // The semicolon after the fault closes the value, so "ab is 0" cannot be satisfied by a
    // message about 0.5.
    EXPECT_NE(run.err.find("set \"T\" of sets cannot be used: " + std::string(c.fault) + "; "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.read("chart.svg"), "kept");
    EXPECT_FALSE(folder.has("m.svg"));
  }
}

TEST(Report, EveryFailedWriteOfStandardOutputEndsWithStatusTwo) {
  HeadlessFolder folder;
  for (const char* format : {"text", "csv", "json"}) {
    // The shell is needed for the redirection. /dev/full opens normally and fails each write for
    // lack of space, so the error may surface only when buffered output is flushed.
    std::string command = "cd '" + folder.path().string() +
                          "' && " WALSCHAERTS_REPORT " --sweep 0:40:1 --format " +
                          std::string(format) + " >/dev/full 2>err";
    int raw = std::system(command.c_str());
    // system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only if
    // WIFEXITED holds.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << format;
    EXPECT_NE(folder.read("err").find("cannot write standard output: No space left on device"),
              std::string::npos)
        << folder.read("err");
  }
}

// Started with standard output closed, the first file opened would be given its number and
// the table written into it: the run ends at once, every output file as it was. The tuner,
// whose result goes to standard output, the same.
TEST(Report, ClosedStandardOutputEndsTheRunAndLeavesEveryOutputFile) {
  HeadlessFolder folder;
  // Closes standard output with ">&-" through the shell, since the usual run captures it. Standard
  // error goes to a file, which is returned for an exact comparison.
  auto closed_run = [&](const std::string& program, const std::string& arguments) {
    std::string command =
        "cd '" + folder.path().string() + "' && " + program + " " + arguments + " >&- 2>err";
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2);
    return folder.read("err");
  };
  const struct {
    const char* option;
    const char* file;
  } outputs[] = {
      {"--poses", "out.csv"}, {"--svg", "out.svg"}, {"--svg-motion", "out.svg"},
      {"--dxf", "out.dxf"},   {"--png", "out.png"},
  };
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.option);
    // Restored in each round, because two of the options share out.svg.
    folder.write(o.file, "the user's own bytes");
    EXPECT_EQ(closed_run(WALSCHAERTS_REPORT, std::string("--angles 15 ") + o.option + " " + o.file),
              "walschaerts-report: standard output is closed\n");
    EXPECT_EQ(folder.read(o.file), "the user's own bytes");
  }
  EXPECT_EQ(closed_run(WALSCHAERTS_TUNE, "--max-evals 20"),
            "walschaerts-tune: standard output is closed\n");
}

TEST(Report, ChartWrittenThroughALinkAndIntoStandardOutput) {
  HeadlessFolder folder;
  std::filesystem::create_directory(folder.path() / "charts");
  folder.write("charts/ovals.svg", "old");
  // A relative link target is resolved from the folder of the link, so this one points into charts
  // wherever the test folder lies.
  std::filesystem::create_symlink("charts/ovals.svg", folder.path() / "latest.svg");
  HeadlessRun linked = report(folder, {"--angles", "15,0", "--svg", "latest.svg"});
  ASSERT_EQ(linked.status, 0) << linked.err;
  // The chart must go through the link into its target. Writing a temporary file and renaming it
  // over the link would leave a plain file here and the old chart in place.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "latest.svg"));
  std::string chart = folder.read("charts/ovals.svg");
  EXPECT_EQ(chart.rfind("<?xml", 0), 0u) << chart.substr(0, 40);

  HeadlessRun piped = report(folder, {"--angles", "15,0", "--format", "csv", "--svg", "-"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  // Everything from the XML declaration to the end must equal the file, so nothing may follow the
  // chart. If there is no chart, find gives npos and substr throws.
  EXPECT_EQ(piped.out.substr(piped.out.find("<?xml")), chart);  // after the table
  EXPECT_FALSE(folder.has("-"));
}

// A device node of the test's own folder, never one of the machine's: root only.
TEST(Report, ADeviceNodeAsOutputStaysADevice) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  HeadlessFolder folder;
  std::filesystem::path device = folder.path() / "null";
  // Character device 1, 3 is the null device on Linux. Even root may be refused here, in a
  // container for instance, so a failure skips the test.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "this file system takes no device nodes";
  HeadlessRun run = report(folder, {"--angles", "15", "--svg", "null", "--png", "null"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_character_file(device));
}

// A title with bytes that are not UTF-8 and control characters: valid JSON (the bad bytes
// replaced by U+FFFD), well-formed SVG, and a text table that cannot steer the terminal.
TEST(Report, HostileTitlesGiveValidDocuments) {
  HeadlessFolder folder;
  folder.write("sets", default_set("Bad\xff\xfe\x1b[2J"));
  HeadlessRun json = report(folder, {"sets", "--format", "json", "--svg", "chart.svg"});
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json document = nlohmann::json::parse(json.out);
  // Each of the two bad bytes gets its own U+FFFD. The escape character survives, because JSON can
  // carry it in escaped form and the parser restores it.
  EXPECT_EQ(document["set"]["name"], "Bad\xEF\xBF\xBD\xEF\xBF\xBD\x1b[2J");
  pugi::xml_document svg;
  EXPECT_TRUE(svg.load_string(folder.read("chart.svg").c_str()));
  // XML 1.0 has no way to hold the escape character, even as a reference, so the chart shows a
  // question mark in its place.
  EXPECT_NE(folder.read("chart.svg").find("Bad\xEF\xBF\xBD\xEF\xBF\xBD?[2J"), std::string::npos);
  HeadlessRun text = report(folder, {"sets"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The text uses one question mark for each bad byte and ^[ for the escape character. The second
  // bracket is the title's own.
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
            "Walschaerts valve gear: Bad??^[[2J, piston valves");
}

// A title with the 8-bit CSI (U+009B), DEL and ESC: every JSON document escapes all three,
// and the text shows them as the console does.
TEST(Report, ControlCharactersOfATitleAreEscapedInEveryJsonDocument) {
  HeadlessFolder folder;
  // The literal is split because a hexadecimal escape takes in every hex digit that follows: \x9B2
  // would be read as one number.
  const std::string title =
      "CSI\xC2\x9B"
      "2J\x7F\x1B";
  folder.write("sets", default_set(title));
  const std::vector<std::string> runs[] = {
      {WALSCHAERTS_REPORT, "sets", "--angles", "15", "--format", "json"},
      {WALSCHAERTS_REPORT, "sets", "--angles", "15", "--poses", "-", "--poses-format", "json",
       "--step", "90"},
      {WALSCHAERTS_TUNE, "sets", "--angles", "15", "--max-evals", "20", "--format", "json"},
  };
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(run[3]);
    HeadlessRun done =
        folder.run_program(run[0], std::vector<std::string>(run.begin() + 1, run.end()));
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.out.find("\"CSI\\u009b2J\\u007f\\u001b\""), std::string::npos) << done.out;
    // The raw bytes must be absent from the whole output, not just from the title, so that
    // printing the document to a terminal has no effect on it.
    for (const char* raw : {"\xC2\x9B", "\x7F", "\x1B"})
      EXPECT_EQ(done.out.find(raw), std::string::npos);
    EXPECT_TRUE(nlohmann::json::accept(done.out));
  }
  EXPECT_EQ(report(folder, {"sets", "--angles", "15"})
                .out.rfind("Walschaerts valve gear: CSI?2J^?^[, piston valves\n", 0),
            0u);
}

TEST(Report, ADataFileThatIsNotAFileIsRefusedAtOnce) {
  HeadlessFolder folder;
  // Opening a FIFO to read blocks until something opens it to write, and nothing does here. The
  // kind of file has to be found out before it is opened, or the run would hang.
  ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.path() / "folder");
  for (const char* name : {"fifo", "folder"}) {
    HeadlessRun run = report(folder, {name});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(std::string("cannot read ") + name + ": it is a "), std::string::npos)
        << run.err;
  }
}

namespace {

TEST(Report, HelpNamesEachOptionsChoicesOnce) {
  HeadlessFolder folder;
  HeadlessRun help = report(folder, {"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  // The choices stand after the option, separated by bars. A second listing in braces would begin
  // with these two characters.
  EXPECT_EQ(help.out.find(":{"), std::string::npos) << help.out;
  for (const char* option :
       {"--ro-criterion total|half ", "--format text|csv|json ", "--poses-format csv|json "})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace

// The angles solved side by side give the table of one thread, byte for byte, in every
// format and when the gear cannot be solved (the first failing angle's message); a sweep's
// angles are the numbers their labels read.
TEST(Report, OutputIsTheSameWhateverTheNumberOfThreads) {
  HeadlessFolder folder;
  // A union link too short for the lever at some cranks.
  std::string short_link = default_set("Short_link");
  folder.write("short-link",
               short_link.replace(short_link.find("\n11.25\n6\n0\n"), 11, "\n11.25\n2.5\n-2\n"));
  // Long and short lists, a falling sweep, angles and a sweep together, and two gears that fail.
  // The first has 361 angles, enough to keep eight threads busy and bring out an error in their
  // order.
  const std::vector<std::vector<std::string>> cases = {
      {"--sweep", "-45:45:0.25", "--format", "csv"},
      {"--sweep", "30:-30:-0.5", "--format", "json", "--exhaust-lap", "0.05"},
      {"--angles", "15,-15,0,44.99", "--sweep", "-2:2:0.1"},
      {"--angles", "20,-20", "--ro-criterion", "half", "--format", "json"},
      {"short-link", "--angles", "-25,-10,5,-5"},
      {"short-link", "--sweep", "-1:1:0.5", "--format", "json"},
  };
  for (const auto& arguments : cases) {
    std::string words;
    for (const std::string& w : arguments) words += w + " ";
    SCOPED_TRACE(words);
    std::vector<std::string> one = arguments, eight = arguments;
    one.insert(one.end(), {"--jobs", "1"});
    eight.insert(eight.end(), {"--jobs", "8"});
    HeadlessRun serial = report(folder, one), parallel = report(folder, eight);
    EXPECT_EQ(parallel.status, serial.status);
    EXPECT_EQ(parallel.out, serial.out);
    // Standard error is compared as well, since in the failing cases it holds the whole result.
    EXPECT_EQ(parallel.err, serial.err);
  }
  HeadlessRun failed = report(folder, {"short-link", "--angles", "-25,-10,5", "--jobs", "8"});
  // -25 stands first in the list, so its failure is the one reported, whichever thread finishes
  // first.
  EXPECT_EQ(failed.status, 3);
  EXPECT_NE(failed.err.find("at lift-arm angle -25, crank angle -37: the union link cs cannot "
                            "reach the foot S of the combination lever (set points too far apart "
                            "in SEEKER)\n"),
            std::string::npos)
      << failed.err;

  // Adding 0.01 again and again would drift from the typed number in the last bits, which could
  // show in the printed figures. The sweep's 44.99 has to give the same row as the typed one.
  HeadlessRun swept = report(folder, {"--sweep", "44.9:45:0.01", "--format", "csv"});
  HeadlessRun typed = report(folder, {"--angles", "44.99", "--format", "csv"});
  ASSERT_EQ(swept.status, 0);
  // Drops the header and keeps the newline at the end, so the search below matches a whole line.
  // If there were no output, npos + 1 would wrap to 0 and leave an empty row, which the next check
  // catches.
  std::string row = typed.out.substr(typed.out.find('\n') + 1);
  EXPECT_EQ(row.rfind("44.99,", 0), 0u) << row;
  EXPECT_NE(swept.out.find("\n" + row), std::string::npos) << swept.out;
}
