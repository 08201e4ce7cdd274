// The run loop end to end: a default run without a data file, through walschaerts-headless,
// into the oval diagrams or the moving picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/headless_run.h"
#include "platform/font.h"
#include "platform/framebuffer.h"
#include "support/screen_shot.h"

namespace fs = std::filesystem;

namespace {

constexpr int blue = 1;

// Opening screen, "any key to continue" after the missing data file, no changes.
std::string default_run(const std::string& run_loop_keys) { return "  N" + run_loop_keys; }

// Reading stops at the first word that is not a number, so "0.1 2 x 3" gives {0.1, 2} and blank
// text gives an empty vector. Callers notice a short row by its size or through at().
std::vector<double> numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// What a run leaves in its results file: ab, lap and pw from the first line, then one entry of
// posn and of valtrav for each further line. Entry 0 is one dead centre and entry 180 the other.
struct Results {
  double ab = 0, lap = 0, pw = 0;
  std::vector<double> posn, valtrav;
};

// The 362 lines are one header and 361 rows, the crank going from 0 to 360 with both ends
// included. A wrong count is recorded with ADD_FAILURE, because the ASSERT macros cannot be used
// in a function that returns a value, and the tables then come back empty.
Results results_of(const HeadlessRun& run) {
  Results r;
  std::vector<std::string> lines = run.lines("results");
  if (lines.size() != 362) {
    ADD_FAILURE() << "results has " << lines.size() << " lines";
    return r;
  }
  std::vector<double> header = numbers(lines[0]);
  r.ab = header.at(0), r.lap = header.at(1), r.pw = header.at(2);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double> row = numbers(lines[i]);
    r.posn.push_back(row.at(0));
    r.valtrav.push_back(row.at(1));
  }
  return r;
}

const char* const row_heading =
    "slide    front    front    front     back     back     back     max";

// Runs a key script in a folder of its own and keeps that folder's object until the test ends, so
// that a test can still read the pictures and results of several runs side by side. Arguments
// passed to run() replace the default ones, so a test that asks for frames has to repeat --shots.
class RunLoop : public testing::Test {
 protected:
  HeadlessRun run(const std::string& keys,
                  std::vector<std::string> arguments = {"--shots", "shots"}) {
    folders_.push_back(std::make_unique<HeadlessFolder>());
    return folders_.back()->run(default_run(keys), arguments);
  }
  std::vector<std::unique_ptr<HeadlessFolder>> folders_;  // one fresh folder per run
};

TEST_F(RunLoop, OvalDiagramOfOneAngleAndItsResults) {
  // The raw string hands \r to the key script as two characters. The script picks the oval
  // diagrams, enters 15, ends the angles with 99 and answers "any key to quit" with the space.
  HeadlessRun r = run(R"(O15\r99\r )");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot last = read_shot(r.folder / "shots" / "final.png");
  EXPECT_EQ(text_at(last, 50, 300, 68), row_heading);
  EXPECT_EQ(text_at(last, 50, 450, 47), "any key to quit");

  // The row under "15" is read from the tables left in the results file.
  std::string row = text_at(last, 50, 335, 68);
  // The first five characters hold the angle as typed, padded with blanks; the seven figures start
  // after them.
  ASSERT_EQ(row.substr(0, 5), "15   ");
  std::vector<double> figures = numbers(row.substr(5));
  ASSERT_EQ(figures.size(), 7u) << row;
  Results t = results_of(r);
  // The lead is the valve's travel at the dead centre beyond the lap, whichever way it moved,
  // hence fabs. The tolerance leaves room for one unit in the third decimal.
  EXPECT_NEAR(figures[0], std::fabs(t.valtrav[0]) - t.lap, 0.0011);
  EXPECT_NEAR(figures[3], std::fabs(t.valtrav[180]) - t.lap, 0.0011);
  EXPECT_GT(figures[1], figures[0]);
  EXPECT_GT(figures[2], 0);
  EXPECT_LT(figures[2], 100);
  EXPECT_EQ(text_at(last, 50, 350, 68), "") << "99 erased, no second row";
  EXPECT_DOUBLE_EQ(t.posn[0], -t.ab);
  EXPECT_DOUBLE_EQ(t.posn[180], t.ab);

  // The file belongs to the last angle alone.
  HeadlessRun twice = run(R"(O0\r15\r99\r )");
  EXPECT_TRUE(twice.file("results") == r.file("results"));
  // The counter-check: angle 0 leaves a different file, so the equality above is not one that just
  // any two runs would meet.
  HeadlessRun mid = run(R"(O0\r99\r )");
  EXPECT_FALSE(mid.file("results") == r.file("results"));
}

TEST_F(RunLoop, FiveAnglesEndByThemselves) {
  // No 99 is typed here: after the fifth angle the space must already be the answer to "any key to
  // quit", or the run would not end with status 0.
  HeadlessRun r = run(R"(O1\r2\r3\r4\r5\r )");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot last = read_shot(r.folder / "shots" / "final.png");
  for (int k = 1; k <= 5; ++k) {
    // Rows are 15 pixels apart: k = 1 is at 335 and k = 5 at 395, which makes 410 the place of a
    // sixth.
    std::string row = text_at(last, 50, 320 + 15 * k, 68);
    EXPECT_EQ(row.substr(0, 1), std::to_string(k));
    EXPECT_EQ(numbers(row.substr(5)).size(), 7u) << row;
  }
  EXPECT_EQ(text_at(last, 50, 410, 68), "");
  EXPECT_EQ(text_at(last, 50, 450, 47), "any key to quit");
}

// Both numbers end the angles, and neither gets figures. They differ in what stays at 365, the
// third row: nothing after 99, the bare "100" after 100.
TEST_F(RunLoop, NinetyNineIsErasedAHundredStays) {
  HeadlessRun nine = run(R"(O10\r20\r99\r )");
  ASSERT_EQ(nine.status, 0) << nine.err;
  EXPECT_EQ(text_at(read_shot(nine.folder / "shots" / "final.png"), 50, 365, 68), "");
  HeadlessRun hundred = run(R"(O10\r20\r100\r )");
  ASSERT_EQ(hundred.status, 0) << hundred.err;
  EXPECT_EQ(text_at(read_shot(hundred.folder / "shots" / "final.png"), 50, 365, 68), "100");
}

TEST_F(RunLoop, NegativeAngleTurnsTheWheelBackwards) {
  HeadlessRun back = run(R"(O-15\r99\r )");
  HeadlessRun ahead = run(R"(O15\r99\r )");
  ASSERT_EQ(back.status, 0) << back.err;
  Results b = results_of(back), a = results_of(ahead);
  // The crosshead is where it is for either sense of rotation; the valve is not.
  EXPECT_TRUE(b.posn == a.posn);
  EXPECT_FALSE(b.valtrav == a.valtrav);
  std::string row = text_at(read_shot(back.folder / "shots" / "final.png"), 50, 335, 68);
  ASSERT_EQ(row.substr(0, 5), "-15  ");
  EXPECT_NEAR(numbers(row.substr(5)).at(0), std::fabs(b.valtrav[0]) - b.lap, 0.0011);
}

TEST_F(RunLoop, EnterAloneRepeatsTheAngle) {
  // The second \r comes with nothing typed before it, so the figures of 15 must appear again at
  // 350, one row below.
  HeadlessRun r = run(R"(O15\r\r99\r )");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot last = read_shot(r.folder / "shots" / "final.png");
  std::string first = text_at(last, 50, 335, 68), second = text_at(last, 50, 350, 68);
  EXPECT_EQ(second.substr(0, 5), "     ") << "nothing typed heads the row";
  EXPECT_EQ(second.substr(5), first.substr(5));
  EXPECT_TRUE(run(R"(O\r99\r )").file("results") == run(R"(O0\r99\r )").file("results"))
      << "Enter at the first prompt runs the mid-gear angle 0";
}

TEST_F(RunLoop, PictureStopsAtTheFrameAfterTheKey) {
  // One ask while the waiting keys are thrown away, then one per frame: the key is seen
  // after frame 40.
  HeadlessRun r =
      run(R"(M15\r\w40;x99\r )", {"--shots", "shots", "--frame", "40", "--frame", "41"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(r.folder / "shots" / "frame-40.png"));
  EXPECT_FALSE(fs::exists(r.folder / "shots" / "frame-41.png"));
  Shot last = read_shot(r.folder / "shots" / "final.png");
  EXPECT_EQ(text_at(last, 50, 450, 47), "any key to quit");
  EXPECT_EQ(text_at(last, 50, 465, 47), "") << "\"any key to stop\" erased";
  // The scan ends above the messages at 450 and 465, and takes colour 7 as the empty background.
  // It returns at the first other pixel, so a gear left behind gives one failure and not
  // thousands.
  for (int py = 0; py < 400; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      if (last.at(px, py) != 7) {
        ADD_FAILURE() << "gear left on screen at (" << px << ", " << py << ")";
        return;
      }
}

TEST_F(RunLoop, PictureRunsRoundThroughBothDeadCentresAgain) {
  // Cranks 0, 2, ..., 360 are frames 1 to 181; frame 182 is crank 0 again.
  HeadlessRun r =
      run(R"(M15\r\w200;x99\r )", {"--shots", "shots", "--frame", "1", "--frame", "2", "--frame",
                                   "181", "--frame", "182", "--frame", "183"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto frame = [&](int n) { return r.file("shots/frame-" + std::to_string(n) + ".png"); };
  // Without this, empty reads on both sides would satisfy the comparisons of frames that follow.
  ASSERT_FALSE(frame(1).empty());
  EXPECT_EQ(frame(182), frame(1));
  EXPECT_EQ(frame(183), frame(2));
  // Neighbouring frames differ, so the matches above come from a full turn and not from a picture
  // that stands still.
  EXPECT_NE(frame(2), frame(1));
  Shot first = read_shot(r.folder / "shots" / "frame-1.png");
  EXPECT_EQ(text_at(first, 50, 465, 47), "any key to stop");
}

TEST_F(RunLoop, KeyThatStopsThePictureIsConsumed) {
  // Each x stops one picture. If it were left waiting, the fifth would also answer "any key to
  // quit" and the run would end with status 0 instead of running out of keys.
  std::string five = R"(M1\r\w3;x2\r\w3;x3\r\w3;x4\r\w3;x5\r\w3;x)";
  HeadlessRun ended = run(five);
  EXPECT_EQ(ended.status, 3) << "waits at \"any key to quit\" for a fresh key";
  EXPECT_NE(ended.err.find("key script ended"), std::string::npos);
  EXPECT_EQ(text_at(read_shot(ended.folder / "shots" / "final.png"), 50, 450, 47),
            "any key to quit");
  HeadlessRun quit = run(five + " ");
  EXPECT_EQ(quit.status, 0) << quit.err;
  // The tables cover the whole turn although the pictures were stopped after a few frames.
  EXPECT_EQ(results_of(quit).posn.size(), 361u);
}

}  // namespace
