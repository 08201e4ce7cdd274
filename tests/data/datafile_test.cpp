#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/data_file_name.h"
#include "data/datafile.h"
#include "data/locodata.h"
#include "data/set_reader.h"

namespace fs = std::filesystem;

namespace {

class DataFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "walschaerts-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const std::string& name) const { return (folder / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder;
  locodata record{};
};

std::string set_text(const std::string& title) {
  locodata set{};
  std::snprintf(set.name, sizeof set.name, "%s", title.c_str());
  set.piston = 1;
  set.yg = title.size();
  return format_set(set);
}

TEST_F(DataFile, BothNamesReachOneFileWhateverItsCase) {
  std::snprintf(record.name, sizeof record.name, "%s", "First");
  append(record, path("WALDATA").c_str());  // created under the lower-case name
  EXPECT_TRUE(fs::exists(folder / "waldata"));
  EXPECT_FALSE(fs::exists(folder / "WALDATA"));

  fs::rename(folder / "waldata", folder / "WalData");
  EXPECT_EQ(data_file_path(path("waldata").c_str()), path("WalData"));
  std::snprintf(record.name, sizeof record.name, "%s", "Second");
  append(record, path("WALDATA").c_str());
  set_reading reading = read_sets(read("WalData"), 9);
  ASSERT_EQ(reading.sets.size(), 2u);
  EXPECT_STREQ(reading.sets[1].name, "Second");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(DataFile, AppendStartsANewLineAfterAFileWithoutALastLineEnd) {
  std::string first = set_text("A");
  first.pop_back();
  write("waldata", first);
  std::snprintf(record.name, sizeof record.name, "%s", "9lives");  // a title that looks like digits
  append(record, path("WALDATA").c_str());
  set_reading reading = read_sets(read("waldata"), 9);
  ASSERT_EQ(reading.sets.size(), 2u);
  EXPECT_DOUBLE_EQ(reading.sets[0].ro, 0);
  EXPECT_STREQ(reading.sets[1].name, "9lives");
}

TEST_F(DataFile, AppendThatCannotOpenTheFileSaysWhy) {
  std::string why;
  EXPECT_FALSE(append(record, path("missing-folder/WALDATA").c_str(), &why));
  EXPECT_EQ(why.rfind("cannot append to file " + path("missing-folder/WALDATA") + ": ", 0), 0u) << why;
  EXPECT_TRUE(append(record, path("WALDATA").c_str(), &why));
}

}  // namespace
