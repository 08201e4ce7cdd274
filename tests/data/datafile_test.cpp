#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/data_file_name.h"
#include "data/datafile.h"
#include "data/locodata.h"
#include "data/set_reader.h"
#include "support/set_text.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class DataFile : public testing::Test {
 protected:
  support::TemporaryFolder folder{"walschaerts-data"};
  data::locodata record = data::defaults();
};

using support::set_text;

TEST_F(DataFile, BothNamesReachOneFileWhateverItsCase) {
  std::snprintf(record.name, sizeof record.name, "%s", "First");
  data::append(record, folder.path("WALDATA").c_str());  // created under the lower-case name
  EXPECT_TRUE(fs::exists(folder.path() / "waldata"));
  EXPECT_FALSE(fs::exists(folder.path() / "WALDATA"));

  fs::rename(folder.path() / "waldata", folder.path() / "WalData");
  EXPECT_EQ(data::data_file_path(folder.path("waldata").c_str()), folder.path("WalData"));
  std::snprintf(record.name, sizeof record.name, "%s", "Second");
  data::append(record, folder.path("WALDATA").c_str());
  data::SetReading reading = data::read_sets(folder.read("WalData"), 9);
  ASSERT_EQ(reading.sets.size(), 2u);
  EXPECT_STREQ(reading.sets[1].name, "Second");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(DataFile, AppendStartsANewLineAfterAFileWithoutALastLineEnd) {
  std::string first = set_text("A");
  first.pop_back();
  folder.write("waldata", first);
  std::snprintf(record.name, sizeof record.name, "%s", "9lives");  // a title that looks like digits
  data::append(record, folder.path("WALDATA").c_str());
  data::SetReading reading = data::read_sets(folder.read("waldata"), 9);
  ASSERT_EQ(reading.sets.size(), 2u);
  EXPECT_DOUBLE_EQ(reading.sets[0].ro, 16.8454);  // the last number, whole
  EXPECT_STREQ(reading.sets[1].name, "9lives");
}

TEST_F(DataFile, AppendThatCannotOpenTheFileSaysWhy) {
  std::string why;
  EXPECT_FALSE(data::append(record, folder.path("missing-folder/WALDATA").c_str(), &why));
  EXPECT_EQ(why.rfind("cannot append to file " + folder.path("missing-folder/WALDATA") + ": ", 0),
            0u)
      << why;
  EXPECT_TRUE(data::append(record, folder.path("WALDATA").c_str(), &why));
}

// A torn copy or a hand edit leaves the start of a set at the end: a set written after it
// would be read as that set's missing fields, so the save is refused and the file kept.
TEST_F(DataFile, AppendAfterAnIncompleteSetIsRefusedWithItsLine) {
  const std::string half = "B\n1\n1.000000\n0.000000\n";  // title, valve type, yg, pk
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {set_text("A") + half, 22},                 // the first half of a set after a whole one
      {set_text("A") + "\n \n" + "B 1 2 3", 24},  // on a line of its own after blank lines
      {"A 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 B", 1},  // on the last set's line
  };
  std::snprintf(record.name, sizeof record.name, "%s", "New");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    folder.write("waldata", k.text);
    std::string why;
    EXPECT_FALSE(data::append(record, folder.path("WALDATA").c_str(), &why));
    EXPECT_EQ(why, "cannot append to file " + folder.path("WALDATA") +
                       ": an incomplete set starts on line " + std::to_string(k.line));
    EXPECT_EQ(folder.read("waldata"), k.text);
  }
}

}  // namespace

namespace {

std::vector<std::string> titles_in(const std::string& text) {
  std::vector<std::string> titles;
  for (const data::locodata& set : data::read_sets(text, 100).sets) titles.push_back(set.name);
  return titles;
}

data::locodata set_named(const std::string& title) {
  return data::read_sets(set_text(title), 1).sets.at(0);
}

TEST_F(DataFile, DeletionRereadsTheFileAndKeepsASetSavedMeanwhile) {
  folder.write("waldata", set_text("A") + set_text("B") + set_text("C"));
  data::DataFileSets listed;
  ASSERT_EQ(data::read_data_file(folder.path("waldata").c_str(), listed),
            data::DataFileFault::none);
  ASSERT_TRUE(data::append(set_named("D"), folder.path("WALDATA").c_str()));  // another copy saves
  std::string why;
  ASSERT_TRUE(data::delete_sets(folder.path("waldata").c_str(), {listed.sets[1]}, &why)) << why;
  EXPECT_EQ(titles_in(folder.read("waldata")), (std::vector<std::string>{"A", "C", "D"}));

  // Another copy deleted C meanwhile: this copy's deletion of C is refused, nothing changes.
  std::string before = folder.read("waldata");
  EXPECT_FALSE(data::delete_sets(folder.path("waldata").c_str(), {set_named("B")}, &why));
  EXPECT_NE(why.find("set B is no longer in file"), std::string::npos) << why;
  EXPECT_EQ(folder.read("waldata"), before);
}

TEST_F(DataFile, AppendWaitsForACopyThatHoldsTheFile) {
  folder.write("waldata", set_text("A"));
  int holder = open(folder.path("waldata").c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  std::thread saver([&] { data::append(set_named("B"), folder.path("WALDATA").c_str()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(folder.read("waldata"), set_text("A"));
  close(holder);
  saver.join();
  EXPECT_EQ(folder.read("waldata"), set_text("A") + set_text("B"));
}

// The unread rest is larger than a chunk of copying, and the head either shrinks (a set
// deleted) or grows (sets written with few digits come back with six decimals).
TEST_F(DataFile, DeletionKeepsTheUnreadRestWhetherReplacedOrRewrittenInPlace) {
  std::string compact;
  for (char title = 'A'; title <= 'I'; ++title)
    compact += std::string(1, title) + " 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n";
  std::string rest = set_text("J") + std::string(300000, 'r') + "\n";
  for (bool hard_linked : {false, true}) {
    SCOPED_TRACE(hard_linked ? "in place" : "replaced");
    folder.write("waldata", compact + rest);
    fs::remove(folder.path() / "other-name");
    if (hard_linked) fs::create_hard_link(folder.path() / "waldata", folder.path() / "other-name");
    struct stat before;
    stat(folder.path("waldata").c_str(), &before);
    data::DataFileSets listed;
    ASSERT_EQ(data::read_data_file(folder.path("waldata").c_str(), listed),
              data::DataFileFault::none);
    std::string why;
    ASSERT_TRUE(data::delete_sets(folder.path("waldata").c_str(), {listed.sets[0]}, &why)) << why;
    std::string text = folder.read("waldata");
    data::SetReading reading = data::read_sets(text, 9);
    EXPECT_EQ(reading.sets.size(), 9u);  // B .. I, and J from the rest
    EXPECT_STREQ(reading.sets[0].name, "B");
    EXPECT_GT(text.size(), compact.size() + rest.size());  // the head grew
    EXPECT_EQ(text.substr(text.size() - rest.size()), rest);
    struct stat after;
    stat(folder.path("waldata").c_str(), &after);
    EXPECT_EQ(after.st_ino == before.st_ino, hard_linked);
    if (hard_linked) {
      EXPECT_EQ(folder.read("other-name"), text);
    }
  }
  // And shrinking in place: delete all but one of the rewritten sets.
  data::DataFileSets listed;
  ASSERT_EQ(data::read_data_file(folder.path("waldata").c_str(), listed),
            data::DataFileFault::none);
  std::vector<data::locodata> all_but_last(listed.sets.begin(), listed.sets.end() - 1);
  ASSERT_TRUE(data::delete_sets(folder.path("waldata").c_str(), all_but_last, nullptr));
  std::string text = folder.read("waldata");
  EXPECT_EQ(text, data::format_set(listed.sets.back()) + std::string(300000, 'r') + "\n");
  EXPECT_EQ(folder.read("other-name"), text);
}

TEST_F(DataFile, ASymlinkedDataFileKeepsItsLink) {
  fs::create_directory(folder.path() / "sets");
  folder.write("sets/engines", set_text("A") + set_text("B"));
  fs::create_symlink("sets/engines", folder.path() / "waldata");
  data::DataFileSets listed;
  ASSERT_EQ(data::read_data_file(folder.path("waldata").c_str(), listed),
            data::DataFileFault::none);
  std::string why;
  ASSERT_TRUE(data::delete_sets(folder.path("waldata").c_str(), {listed.sets[0]}, &why)) << why;
  EXPECT_TRUE(fs::is_symlink(folder.path() / "waldata"));
  EXPECT_EQ(folder.read("sets/engines"), set_text("B"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "sets"), fs::directory_iterator()),
            1);
}

TEST_F(DataFile, AWritableFileInAWriteProtectedFolderIsRewrittenInPlace) {
  folder.write("waldata", set_text("A") + set_text("B"));
  chmod(folder.path("waldata").c_str(), 0666);
  chmod(folder.path().c_str(), 0555);
  data::DataFileSets listed;
  ASSERT_EQ(data::read_data_file(folder.path("waldata").c_str(), listed),
            data::DataFileFault::none);
  // As nobody when run as root, who may write in any folder.
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(data::delete_sets(folder.path("waldata").c_str(), {listed.sets[0]}, nullptr) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(folder.path().c_str(), 0700);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(folder.read("waldata"), set_text("B"));
}

// A title with a NUL, control bytes or bytes that are not UTF-8 stays one field, so the sets
// after it keep their fields through a rewrite.
TEST_F(DataFile, HostileTitlesRoundTripThroughADeletion) {
  std::string hostile[] = {std::string("\0lead", 5), "\x1b]0;owned\x07", "\xff\xfe\x80", "\x1b[2J"};
  std::string text;
  for (const std::string& title : hostile)
    text += title + "\n1\n8.250000\n" + set_text("x").substr(13);
  text += set_text("Last");
  folder.write("waldata", text);
  data::DataFileSets listed;
  ASSERT_EQ(data::read_data_file(folder.path("waldata").c_str(), listed),
            data::DataFileFault::none);
  ASSERT_EQ(listed.sets.size(), 5u);
  EXPECT_STREQ(listed.sets[0].name, "?lead");
  ASSERT_TRUE(data::delete_sets(folder.path("waldata").c_str(), {listed.sets[4]}, nullptr));
  EXPECT_EQ(folder.read("waldata").substr(0, 6), "?lead\n");
  data::SetReading after = data::read_sets(folder.read("waldata"), 9);
  ASSERT_EQ(after.sets.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(data::same_set(after.sets[i], listed.sets[i])) << i;
    EXPECT_EQ(after.sets[i].piston, 1);
    EXPECT_DOUBLE_EQ(after.sets[i].yg, 8.25);
  }
}

TEST_F(DataFile, SomethingOtherThanARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(folder.path("waldata").c_str(), 0600), 0);  // nobody writes: open would wait
  fs::create_directory(folder.path() / "sets");
  for (const char* name : {"waldata", "sets"}) {
    SCOPED_TRACE(name);
    data::DataFileSets listed;
    std::string why;
    EXPECT_EQ(data::read_data_file(folder.path(name).c_str(), listed, &why),
              data::DataFileFault::not_a_file);
    EXPECT_NE(why.find(", not a regular file"), std::string::npos) << why;
    EXPECT_FALSE(data::append(set_named("A"), folder.path(name).c_str(), &why));
    EXPECT_FALSE(data::delete_sets(folder.path(name).c_str(), {set_named("A")}, &why));
  }
  data::DataFileSets listed;
  std::string why;
  data::read_data_file(folder.path("waldata").c_str(), listed, &why);
  EXPECT_EQ(why, "it is a FIFO, not a regular file");
}

// A small file system of its own, filled up: root only.
TEST_F(DataFile, AppendOnAFullDiskLeavesTheFileByteForByte) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  fs::create_directory(folder.path() / "disk");
  if (mount("tmpfs", folder.path("disk").c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{folder.path("disk")};
  // A data file just short of a page, so the new set needs a page that is not there.
  std::string text = set_text("A");
  text += std::string(4096 - 10 - text.size(), ' ') + "\n";
  folder.write("disk/waldata", text);
  {
    std::ofstream filler(folder.path() / "disk" / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  std::string why;
  EXPECT_FALSE(data::append(set_named("Second_set"), folder.path("disk/WALDATA").c_str(), &why));
  EXPECT_EQ(why,
            "cannot append to file " + folder.path("disk/WALDATA") + ": No space left on device");
  EXPECT_EQ(folder.read("disk/waldata"), text);
}

}  // namespace
