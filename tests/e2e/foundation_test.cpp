// The program sequence end to end, through walschaerts-headless and a key script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/headless_run.h"
#include "support/contains.h"

namespace fs = std::filesystem;

namespace {

// With no data file: opening screen, "any key to continue" after the missing file, no
// changes, oval diagrams, 99 to quit at once, "any key to quit".
const std::string default_run = "  NO99\\r ";

using support::contains;

// The default set with a link tail too short to reach the eccentric rod's circle.
std::string unreachable_link_set() {
  return "Short_tail\n1\n8.25\n19\n20.625\n9.125\n5.5\n4.25\n34\n0\n0.5\n3\n0.594\n0.68\n"
         "1.875\n11.25\n6\n0\n10\n10\n16.8454\n";
}

// The default set with the valve spindle so high that the union link cannot reach the lever's
// foot at mid gear: the setup goes through, the mid-gear pass does not.
std::string unreachable_lever_set() {
  return "High_spindle\n1\n16.5\n19\n20.625\n9.125\n5.5\n4.25\n34\n0\n9.5\n3\n0.594\n0.68\n"
         "1.875\n11.25\n6\n0\n10\n10\n16.8454\n";
}

TEST(Foundation, OpeningScreenThenScriptRunsOut) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run("");
  EXPECT_EQ(run.out, "\fZedavazovo valve gear\n\nany key to continue");
  EXPECT_TRUE(contains(run.err, "key script ended")) << run.err;
  EXPECT_EQ(run.status, 3);
  EXPECT_FALSE(run.has("results"));
}

TEST(Foundation, DefaultRunWritesTheResultsFile) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run(default_run);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "cannot open file waldata")) << run.out;
  std::vector<std::string> lines = run.lines("results");
  ASSERT_EQ(lines.size(), 362u);
  EXPECT_EQ(lines[0], "4.250000 0.680000 0.594000");
  // 99 typed at once: the mid-gear pass is all that reached the tables.
  EXPECT_EQ(lines[2], "0.000000 0.000000");
  EXPECT_EQ(lines[361], "0.000000 0.000000");
  EXPECT_EQ(run.err, "");
}

TEST(Foundation, EarlierResultsFileIsReplaced) {
  HeadlessFolder folder;
  folder.write("results", std::string(400, '7') + "\n" + std::string(20000, 'x'));
  HeadlessRun run = folder.run(default_run);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = run.lines("results");
  ASSERT_EQ(lines.size(), 362u);
  EXPECT_EQ(lines[0], "4.250000 0.680000 0.594000");
}

TEST(Foundation, ResultsThatCannotBeWrittenGiveStatusOne) {
  HeadlessFolder folder;
  fs::create_directory(folder.path() / "results");
  HeadlessRun run = folder.run(default_run);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.err, "\"results\"")) << run.err;
  EXPECT_TRUE(contains(run.err, "directory")) << run.err;
  EXPECT_TRUE(fs::is_directory(folder.path() / "results"));
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) entries += !entry.is_directory();
  EXPECT_EQ(entries, 0) << "a temporary file was left behind";
}

TEST(Foundation, ReadOnlyFolderGivesStatusOne) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  HeadlessFolder folder;
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  HeadlessRun run = folder.run(default_run);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.err, "\"results\"")) << run.err;
  EXPECT_TRUE(contains(run.err, "ermission")) << run.err;
}

TEST(Foundation, SolverFailureStopsWithItsMessageAndNoResults) {
  HeadlessFolder folder;
  folder.write("waldata", unreachable_link_set());
  HeadlessRun run = folder.run("  ");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(contains(run.out, "set points too far apart in SEEKER\nany key to quit")) << run.out;
  EXPECT_FALSE(run.has("results"));
}

// The mid-gear pass fails where the diagrams begin, after the parameter screen was offered.
TEST(Foundation, MidGearFailureStopsWhenTheDiagramsBegin) {
  HeadlessFolder folder;
  folder.write("waldata", unreachable_lever_set());
  HeadlessRun waiting = folder.run("  ");
  EXPECT_EQ(waiting.status, 3) << "the parameter screen waits for its answer";
  HeadlessRun run = folder.run(" N ");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(contains(run.out, "set points too far apart in SEEKER\nany key to quit")) << run.out;
  EXPECT_FALSE(run.has("results"));
}

TEST(Foundation, BadEscapeStopsBeforeAnythingRuns) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run("ab\n\\q");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(contains(run.err, "line 2, column 1")) << run.err;
}

TEST(Foundation, AScriptTooLongToHoldIsRefusedBeforeAnythingRuns) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run(std::string((1 << 20) + 1, 'x'));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("is longer than 1048576 bytes"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(Foundation, ShotsAtEveryGraphicsKeyWaitAndAtTheEnd) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run(default_run, {"--shots", "shots/run"});
  ASSERT_EQ(run.status, 0) << run.err;
  fs::path shots = folder.path() / "shots" / "run";
  EXPECT_TRUE(fs::exists(shots / "001.png"));
  EXPECT_TRUE(fs::exists(shots / "002.png"));
  EXPECT_TRUE(fs::exists(shots / "final.png"));
  EXPECT_GT(fs::file_size(shots / "final.png"), 0u);
}

TEST(Foundation, FrameShotOfTheMovingPicture) {
  HeadlessFolder folder;
  // Picture at the mid-gear angle; a key pressed after five asks stops it.
  HeadlessRun run = folder.run("  NM0\\r\\w5;s99\\r ", {"--shots", "shots", "--frame", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  int frames = 0;
  for (const auto& entry : fs::directory_iterator(folder.path() / "shots"))
    frames += entry.path().filename().string().starts_with("frame-");
  EXPECT_TRUE(fs::exists(folder.path() / "shots" / "frame-2.png"));
  EXPECT_EQ(frames, 1) << "only the frame asked for is written";
}

TEST(Foundation, ScriptRunningOutInGraphicsLeavesTheFinalShot) {
  HeadlessFolder folder;
  HeadlessRun run = folder.run("  ", {"--shots", "shots"});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(fs::exists(folder.path() / "shots" / "001.png"));
  EXPECT_TRUE(fs::exists(folder.path() / "shots" / "final.png"));
  EXPECT_FALSE(run.has("results"));
}

// Runs a shell command line in a fresh folder, for the cases the folder helper cannot give.
int shell_status(const std::string& command) {
  int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Foundation, BadArgumentsGiveUsageAndStatusTwo) {
  HeadlessFolder folder;
  std::string program = std::string("'") + WALSCHAERTS_HEADLESS + "'";
  std::string in = "cd '" + folder.path().string() + "' && ";
  const char* cases[] = {"",
                         "--shots",
                         "keys --frame x --shots s",
                         "a b",
                         "--bogus keys",
                         "keys --frame 2",
                         "missing-script"};
  for (const char* arguments : cases) {
    EXPECT_EQ(shell_status(in + program + " " + arguments + " </dev/null >/dev/null 2>&1"), 2)
        << arguments;
  }
  // The script from standard input.
  EXPECT_EQ(shell_status(in + "printf '' | " + program + " - >/dev/null 2>&1"), 3);
}

}  // namespace
