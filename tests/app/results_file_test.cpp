/*
 * Checks what app::write_results leaves on disk: the layout of the file, the replacing of an
 * earlier one, and the state of the folder after a failure. The tests work in a temporary folder
 * that SetUp creates and TearDown removes, and they share one record and one gear state as input.
 * Counting the folder's entries shows whether a temporary file stayed behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/results_file.h"

namespace fs = std::filesystem;

namespace {

class ResultsFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "results-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so `pattern` holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    record.ab = 4.25;
    record.lap = 0.68;
    record.pw = 0.594;
  }
  void TearDown() override {
    std::error_code ignored;
    // ReadOnlyFolderFails takes away the write permission, and without it remove_all could not
    // delete what is inside.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }

  std::vector<std::string> lines_of(const fs::path& path) const {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    return found;
  }

  fs::path folder;
  data::locodata record{};
  gear::GearState g;
};

// One header and the degrees 0 to 360 make 1 + 361 = 362 lines, so degree n stands at lines[n +
// 1]: degree 90 is lines[91].
TEST_F(ResultsFile, HeaderAndOneLinePerCrankDegree) {
  g.posn_d[0] = -4.25;
  g.valtrav[0] = 1.0625;
  g.posn_d[90] = 0.123456789;
  g.valtrav[90] = -0.0000004;
  g.posn_d[360] = 1234.5;
  std::string why;
  ASSERT_TRUE(app::write_results((folder / "results").string(), record, g, &why)) << why;

  std::vector<std::string> lines = lines_of(folder / "results");
  ASSERT_EQ(lines.size(), 362u);
  EXPECT_EQ(lines[0], "4.250000 0.680000 0.594000");
  EXPECT_EQ(lines[1], "-4.250000 1.062500");
  EXPECT_EQ(lines[2], "0.000000 0.000000");  // no computation reached it
  // Six decimals round 0.123456789 up to 0.123457, while -0.0000004 rounds to zero and keeps its
  // sign.
  EXPECT_EQ(lines[91], "0.123457 -0.000000");
  EXPECT_EQ(lines[361], "1234.500000 0.000000");
  EXPECT_EQ(files().size(), 1u) << "a temporary file was left behind";
}

TEST_F(ResultsFile, EarlierFileIsReplacedWhole) {
  fs::path path = folder / "results";
  // Far longer than the new contents, so an overwrite that did not shorten the file would leave an
  // extra line of x's.
  std::ofstream(path) << std::string(100000, 'x') << "\n";
  std::string why;
  ASSERT_TRUE(app::write_results(path.string(), record, g, &why)) << why;
  std::vector<std::string> lines = lines_of(path);
  ASSERT_EQ(lines.size(), 362u);
  EXPECT_EQ(lines[361], "0.000000 0.000000");
}

TEST_F(ResultsFile, FailureGivesTheReasonAndLeavesNothing) {
  // A folder in the file's place: the rename into place fails even for root.
  fs::create_directory(folder / "results");
  std::string why;
  EXPECT_FALSE(app::write_results((folder / "results").string(), record, g, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(fs::is_directory(folder / "results"));
  // The one entry is the folder that stands in the file's place.
  EXPECT_EQ(files().size(), 1u) << "a temporary file was left behind";
}

TEST_F(ResultsFile, ReadOnlyFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  std::string why;
  EXPECT_FALSE(app::write_results((folder / "results").string(), record, g, &why));
  // The first letter is left off so that either case of it matches.
  EXPECT_NE(why.find("ermission"), std::string::npos) << why;
}

TEST_F(ResultsFile, AHardLinkedResultsFileStaysOneFile) {
  std::ofstream(folder / "results") << "old\n";
  fs::create_hard_link(folder / "results", folder / "kept-results");
  std::string why;
  ASSERT_TRUE(app::write_results((folder / "results").string(), record, g, &why)) << why;
  // The other name must show the new contents too. A file renamed into place would leave "old"
  // here and drop the link count to 1.
  EXPECT_EQ(lines_of(folder / "kept-results").size(), 362u);
  EXPECT_EQ(fs::hard_link_count(folder / "results"), 2u);
}

}  // namespace
