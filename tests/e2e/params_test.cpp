// The parameter screen end to end: the sheet, the editing dialogue, the valve event design
// and the save, through walschaerts-headless.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/contains.h"
#include "support/screen_shot.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* after_no_file = "  ";       // opening screen, then "any key to continue"
constexpr const char* run_loop_quit = "O99\\r ";  // oval diagrams, 99 to quit, "any key to quit"

std::string enters(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "\\r";
  return keys;
}

// Keys in a script fragment: an escape such as \r is one key.
int keys_in(const std::string& script) {
  int n = 0;
  for (std::size_t i = 0; i < script.size(); ++i, ++n)
    if (script[i] == '\\') ++i;
  return n;
}

// The shot taken at the graphics key wait that reads the key after `graphics_keys`.
std::string shot_at(const std::string& graphics_keys) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.png", keys_in(graphics_keys) + 1);
  return name;
}

struct Text {
  int x, y;
  std::string text;
};

// What the lower panel should show: these texts alone in blue on light grey.
std::unique_ptr<platform::Framebuffer> panel_with(const std::vector<Text>& texts) {
  platform::cleardevice();
  platform::graphdefaults();
  platform::setviewport(0, 300, platform::getmaxx(), platform::getmaxy(), 1);
  platform::setcolor(1);
  for (const Text& t : texts) platform::outtextxy(t.x, t.y, t.text.c_str());
  return std::make_unique<platform::Framebuffer>(platform::graphics_screen());
}

// Compares panel rows top..bottom (screen rows) of a shot with the expected texts.
void expect_panel(const Shot& shot, const std::vector<Text>& texts, int top = 300,
                  int bottom = 479) {
  auto want = panel_with(texts);
  int differing = 0;
  for (int py = top; py <= bottom; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px) {
      int expected = want->index_at(px, py) ? 1 : 7;
      if (shot.at(px, py) != expected && differing++ < 3)
        ADD_FAILURE() << "pixel (" << px << ", " << py << ") shows " << shot.at(px, py)
                      << ", expected " << expected;
    }
  EXPECT_EQ(differing, 0);
}

// The default set's sheet with the geometry the setup derives for it.
std::vector<Text> default_sheet(std::vector<Text> extra = {}) {
  std::vector<Text> texts = {
      {50, 20, "Dariziri_Zora"},
      {50, 35, "pk=  19.000  fa=  10.000  pr=   9.500  ao=  3.000  ro=  16.845"},
      {50, 50, "eh=  20.625  qf=   9.125  qt=   5.500  cs=   6.000  d1c=   0.000"},
      {50, 65, "es=  11.250  eg=   1.875  db=  34.000  ab=   4.250  lap=   0.680"},
      {50, 80, "ka=  10.000 dd1=   0.000"},
      {300, 80, "inclination of gear=  -0.039"},
      {50, 95, "height of valve above cylinder=   8.250"},
      {50, 110, "Centre of curvature of exp link to r=  24.824"},
      {400, 95, "piston valves"},
      {50, 125, "return crank follows main crank by   92.835 degrees"},
      {50, 140, "port width=   0.594"},
  };
  texts.insert(texts.end(), extra.begin(), extra.end());
  return texts;
}

const char* default_set_text =
    "Dariziri_Zora\n1\n8.250000\n19.000000\n20.625000\n9.125000\n5.500000\n4.250000\n"
    "34.000000\n0.000000\n9.500000\n3.000000\n0.594000\n0.680000\n1.875000\n11.250000\n"
    "6.000000\n0.000000\n10.000000\n10.000000\n16.845400\n";

// The data file, whatever the case of its name.
std::string data_file(const HeadlessRun& run) {
  for (const auto& entry : fs::directory_iterator(run.folder)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "waldata") return run.file(entry.path().filename().string());
  }
  return "";
}

struct SavedSet {
  std::string name;
  int piston = 0;
  double yg, pk, eh, qf, qt, ab, db, dd1, pr, ao, pw, lap, eg, es, cs, d1c, fa, ka, ro;
};

std::vector<SavedSet> saved_sets(const std::string& text) {
  std::istringstream in(text);
  std::vector<SavedSet> sets;
  SavedSet s;
  while (in >> s.name >> s.piston >> s.yg >> s.pk >> s.eh >> s.qf >> s.qt >> s.ab >> s.db >>
         s.dd1 >> s.pr >> s.ao >> s.pw >> s.lap >> s.eg >> s.es >> s.cs >> s.d1c >> s.fa >> s.ka >>
         s.ro)
    sets.push_back(s);
  return sets;
}

using support::contains;

TEST(ParameterScreen, NoChangesGoesStraightToTheRunLoop) {
  HeadlessFolder folder;
  HeadlessRun run =
      folder.run(std::string(after_no_file) + "N" + run_loop_quit, {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(data_file(run), "");
  EXPECT_EQ(run.lines("results").at(0), "4.250000 0.680000 0.594000");
  expect_panel(read_shot(run.folder / "shots" / "001.png"),
               default_sheet({{50, 155, "Any changes?"}}));
}

TEST(ParameterScreen, EnterAlonePassRedrawsTheSheetAndOffersTheSave) {
  HeadlessFolder folder;
  const std::string pass = "Y" + enters(20);
  const std::string save = "Y";
  HeadlessRun run =
      folder.run(after_no_file + pass + "N" + save + "\\r" + run_loop_quit, {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Saved with Enter at the title: the same set under its own title.
  EXPECT_EQ(data_file(run), default_set_text);
  fs::path shots = run.folder / "shots";
  expect_panel(read_shot(shots / shot_at(pass)), default_sheet({{50, 170, "Any more changes?"}}));
  expect_panel(read_shot(shots / shot_at(pass + "N")),
               default_sheet({{50, 170, "do you want to save this new data?"}}));
  expect_panel(read_shot(shots / shot_at(pass + "N" + save)),
               default_sheet({{50, 170, "enter new title (19 chrs max)"}}));
}

// The set stays in force when the save fails: the run goes on with it, the file unchanged.
TEST(ParameterScreen, ASaveThatFailsIsShownAndTheRunGoesOn) {
  enum class File { folder, torn, none };
  struct Case {
    const char* what;
    File file;
    const char* pw;
    std::vector<std::string> why;  // the lines of the panel above "the set is not saved"
  } cases[] = {
      {"a folder",
       File::folder,
       "0.75",
       {"cannot append to file WALDATA: it is a folder, not a regular file"}},
      // A torn copy: the first set whole (loaded without a question), then the title and
      // first fields of another.
      {"a fragment",
       File::torn,
       "0.75",
       {"cannot append to file WALDATA: an incomplete set starts on line 22"}},
      // The file's six decimals would keep a port of no width, which no gear has.
      {"a length kept as 0",
       File::none,
       "0.0000001",
       {"cannot append to file WALDATA: pw is 0; it must be a length from 0.000001",
        "to 100000000"}},
  };
  const std::string torn = std::string(default_set_text) + "Torn\n1\n8.25\n19\n";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HeadlessFolder folder;
    if (k.file == File::torn) folder.write("waldata", torn);
    if (k.file == File::folder) fs::create_directory(folder.path() / "waldata");
    const std::string to_title = "Y" + enters(9) + k.pw + "\\r" + enters(10) + "NY";
    HeadlessRun run = folder.run(
        (k.file == File::torn ? " " : after_no_file) + to_title + "\\r" + " " + run_loop_quit,
        {"--shots", "shots"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines("results").at(0).substr(0, 18), "4.250000 0.680000 ");
    std::vector<Text> panel;
    int y = 20;
    for (const std::string& line : k.why) panel.push_back({50, (y += 15) - 15, line});
    panel.push_back({50, y, "the set is not saved - any key to go on"});
    expect_panel(read_shot(run.folder / "shots" / shot_at(to_title + "\\r")), panel);
    if (k.file == File::torn) EXPECT_EQ(data_file(run), torn);
    if (k.file == File::none) EXPECT_EQ(data_file(run), "");
  }
}

TEST(ParameterScreen, ChangedSetIsSavedAndListedInTheNextRun) {
  HeadlessFolder folder;
  folder.write("waldata", default_set_text);        // one set: loaded without a question
  const std::string title = "Test_Loco_with_pw75";  // 19 characters end the entry by themselves
  HeadlessRun first =
      folder.run(" Y" + enters(9) + "0.75\\r" + enters(10) + "NY" + title + run_loop_quit);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.lines("results").at(0), "4.250000 0.680000 0.750000");
  std::vector<SavedSet> sets = saved_sets(data_file(first));
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[1].name, title);
  EXPECT_EQ(sets[1].pw, 0.75);
  EXPECT_EQ(sets[1].ro, 16.8454);

  HeadlessRun second = folder.run(" 2\\rLN" + std::string(run_loop_quit));
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(contains(second.out, "1 Dariziri_Zora\n2 " + title + "\n")) << second.out;
  EXPECT_EQ(second.lines("results").at(0), "4.250000 0.680000 0.750000");
}

TEST(ParameterScreen, PistonIsAskedAgainUntilPlusOrMinusOne) {
  HeadlessFolder folder;
  const std::string wrong = "Y2\\r";
  HeadlessRun run = folder.run(after_no_file + wrong + "1\\r" + enters(19) + "NN" + run_loop_quit,
                               {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(data_file(run), "");  // N at the save question
  expect_panel(
      read_shot(run.folder / "shots" / shot_at(wrong)),
      {{0, 0, "must be +- 1, try again"}, {0, 15, "piston(+1) or slide(-1) valves       2"}});
}

TEST(ParameterScreen, PrNoteOnlyWhenPrReallyChanges) {
  struct Case {
    const char* pr;
    bool note;
  } cases[] = {{"9.5\\r", false}, {"9.6\\r", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pr);
    HeadlessFolder folder;
    const std::string before_ro = "Y" + enters(13) + k.pr + enters(5);
    HeadlessRun run =
        folder.run(after_no_file + before_ro + "\\rNN" + run_loop_quit, {"--shots", "shots"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Text> panel = {{0, 15, "enter zero for computer calculation"},
                               {0, 30, "ro     16.845"}};
    if (k.note) panel.push_back({0, 0, "You have changed pr, recommend change ro to suit"});
    expect_panel(read_shot(run.folder / "shots" / shot_at(before_ro)), panel);
  }
}

TEST(ParameterScreen, ZeroRoIsComputedBySetup) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run(after_no_file + ("Y" + enters(19)) + "0\\r1 NY\\r" + run_loop_quit);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<SavedSet> sets = saved_sets(data_file(run));
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NEAR(sets[0].ro, 16.359, 5e-4);
}

// W 0.6875, cut-off 75 %, lead 0.0625, eg computed, swing 45 degrees.
TEST(ParameterScreen, ZeroLapRunsTheValveDesign) {
  HeadlessFolder folder;
  const std::string to_lap = "Y" + enters(10) + "0\\r";
  const std::string to_lead = to_lap + "0.6875\\r\\r";
  const std::string to_eg = to_lead + "0.0625\\r";
  const std::string to_be = to_eg + "0\\r";
  const std::string first = to_be + "\\r" + "1 ";  // then ro from the first swing criterion
  // A second design in the same run: Enter at the lead keeps 0.0625.
  const std::string second = "Y" + enters(10) + "0\\r0.6875\\r\\r\\r0\\r\\r1 ";
  HeadlessRun run = folder.run(after_no_file + first + second + "NYDesigned\\r" + run_loop_quit,
                               {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;

  fs::path shots = run.folder / "shots";
  expect_panel(read_shot(shots / shot_at(to_lap)),
               {{0, 0, "Maximum port opening in full gear      0.531"}});
  expect_panel(read_shot(shots / shot_at(to_lead)), {{0, 0, "Required lead       0.000"}});
  expect_panel(read_shot(shots / shot_at(to_eg)),
               {{0, 0, "enter zero for computer calculation"}, {0, 15, "eg      1.875"}});
  expect_panel(read_shot(shots / shot_at(to_be)),
               {{0, 0, "Total angle of swing of exp. link (40-50deg)     45.000"}});

  std::vector<SavedSet> sets = saved_sets(data_file(run));
  ASSERT_EQ(sets.size(), 1u);
  const SavedSet& s = sets[0];
  EXPECT_EQ(s.name, "Designed");
  EXPECT_NEAR(s.lap, 0.62450, 5e-6);
  EXPECT_NEAR(s.eg, (0.6245 + 0.0625) / std::sin(25 * 3.141592653589793 / 180), 1e-4);
  EXPECT_EQ(s.ka, s.fa);
  EXPECT_GT(s.ro, s.ao);  // computed by the setup after the design cleared it
  double ab = 0, lap = 0;
  ASSERT_EQ(std::sscanf(run.lines("results").at(0).c_str(), "%lf %lf", &ab, &lap), 2);
  EXPECT_EQ(lap, s.lap);  // the run loop worked on the designed set
}

TEST(ParameterScreen, RequirementsThatCannotBeMetAreAskedAgain) {
  HeadlessFolder folder;
  // Cut-off 0 %: refused once the lead is in, before eg and the swing are asked.
  const std::string refused = "Y" + enters(10) + "0\\r" + "\\r0\\r\\r";
  const std::string again = refused + " \\r";
  HeadlessRun run = folder.run(after_no_file + again + "75\\r\\r\\r\\r" + "1 NY\\r" + run_loop_quit,
                               {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  fs::path shots = run.folder / "shots";
  expect_panel(
      read_shot(shots / shot_at(refused)),
      {{0, 0, "cannot design the gear: the cut-off must be more than 0 and at most 100 percent"},
       {0, 15, "any key to enter the requirements again"}});
  // The answers given are offered again.
  expect_panel(read_shot(shots / shot_at(again)),
               {{0, 0, "Percentage cut-off in full gear      0.000"}});

  std::vector<SavedSet> sets = saved_sets(data_file(run));
  ASSERT_EQ(sets.size(), 1u);
  // W = ab / 8, cut-off 75 %, no lead: lap = (1 + 1/2) W / 0.75 - W = W.
  EXPECT_NEAR(sets[0].lap, 0.53125, 1e-6);
  EXPECT_EQ(sets[0].eg, 1.875);
  for (double v :
       {sets[0].es, sets[0].pr, sets[0].ao, sets[0].d1c, sets[0].cs, sets[0].ka, sets[0].ro})
    EXPECT_TRUE(std::isfinite(v));
}

}  // namespace

namespace {

// A proposal whose eccentric rod no length balances is refused like requirements out of
// range; the requirements asked again give a gear that assembles and runs to a diagram.
TEST(ParameterScreen, ValveDesignThatCannotBeAssembledIsRefusedAndAskedAgain) {
  HeadlessFolder folder;
  // Lap 0, port opening 0.6875, cut-off 50, no lead, eg as it is, swing 45 degrees.
  const std::string refused = "Y" + enters(10) + "0\\r" + "0.6875\\r50\\r\\r\\r\\r";
  const std::string again = refused + " ";
  const std::string mended = again + "\\r75\\r0.0625\\r\\r\\r" + "1 ";
  HeadlessRun run = folder.run(after_no_file + mended + "NN" + run_loop_quit, {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  fs::path shots = run.folder / "shots";
  expect_panel(read_shot(shots / shot_at(refused)),
               {{0, 0, "cannot design the gear: the proposed gear cannot be assembled:"},
                {0, 15, "no eccentric rod length ro balances the link's swing for this gear"},
                {0, 30, "any key to enter the requirements again"}});
  expect_panel(read_shot(shots / shot_at(again)),
               {{0, 0, "Maximum port opening in full gear      0.688"}});
  double ab = 0, lap = 0;
  ASSERT_EQ(std::sscanf(run.lines("results").at(0).c_str(), "%lf %lf", &ab, &lap), 2);
  EXPECT_NEAR(lap, 0.62450, 5e-6);  // the second design's lap
}

// es shorter than ab: refused after the pass with the values kept (the next pass offers
// 3), mended in that pass; the sheet then shows the mended gear and nothing undefined.
TEST(ParameterScreen, EditThatCannotBeAssembledIsRefusedAndMendedInTheNextPass) {
  HeadlessFolder folder;
  const std::string to_es = "Y" + enters(12);  // piston to eg
  const std::string refused = to_es + "3\\r" + enters(7);
  const std::string es_again = refused + " " + enters(12);
  const std::string mended = es_again + "11.25\\r" + enters(7);
  HeadlessRun run = folder.run(after_no_file + mended + "NN" + run_loop_quit, {"--shots", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  fs::path shots = run.folder / "shots";
  expect_panel(read_shot(shots / shot_at(refused)),
               {{0, 0, "the gear cannot be assembled with these values:"},
                {0, 15, "the combination lever es must be longer than the crank ab:"},
                {0, 30, "the radius-rod pin E cannot be placed at the end of the stroke"},
                {0, 45, "the values are kept - any key to change them"}});
  expect_panel(read_shot(shots / shot_at(es_again)), {{0, 0, "es      3.000"}});
  expect_panel(read_shot(shots / shot_at(mended)), default_sheet({{50, 170, "Any more changes?"}}));
  EXPECT_EQ(run.lines("results").size(), 362u);
}

}  // namespace
