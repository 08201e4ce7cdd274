/*
 * Runs OutputFile and its one-call form write_output_file against real files in a fresh temporary
 * folder, then looks at what is left there. Ordinary targets are replaced as a whole, so the tests
 * compare content, mode and inode, and count entries to catch a leftover temporary. Links, pipes
 * and devices must keep their place instead. Some cases depend on who runs them, since root passes
 * mode checks that stop a plain user.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "output-file-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() {
    // A test may leave the folder at mode 0555, and a plain user cannot remove entries from a
    // folder without write permission.
    chmod(path.c_str(), 0700);
    fs::remove_all(path);
  }
  // A missing file reads as an empty string, just like an empty one; files() helps to tell the two
  // apart.
  std::string read(const std::string& name) const {
    std::ifstream in(path / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t files() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(path), fs::directory_iterator()));
  }
};

// lstat reports a symlink itself, not its target. On failure the zeroed struct comes back, whose
// mode matches no file type.
struct stat status_of(const fs::path& file) {
  struct stat status {};
  lstat(file.c_str(), &status);
  return status;
}

// Runs `job` as the user nobody when the test runs as root (root writes in any folder), as
// the test's own user otherwise; true when `job` returned true.
template <typename Job>
bool as_plain_user(Job job) {
  if (geteuid() != 0) return job();
  // Root is given up in a child because the test process could not take it back afterwards.
  pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user id is no longer root, setgid would be refused.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    // Returning instead of exiting would run the rest of the test a second time and delete the
    // folder while the parent still uses it.
    _exit(job() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(OutputFile, ReplacesWholeAndKeepsTheFilesMode) {
  Folder folder;
  fs::path file = folder.path / "data";
  std::ofstream(file) << "an earlier, longer content\n";
  chmod(file.c_str(), 0640);
  // The old file still exists while its replacement is made, so the two cannot share an inode
  // number.
  ino_t before = status_of(file).st_ino;
  std::string error;
  ASSERT_TRUE(platform::write_output_file(file.string(), "new\n", &error)) << error;
  EXPECT_EQ(folder.read("data"), "new\n");
  EXPECT_EQ(status_of(file).st_mode & 07777, 0640u);
  EXPECT_NE(status_of(file).st_ino, before);  // a new file renamed over the old one
  EXPECT_EQ(folder.files(), 1u);              // no temporary file left
}

TEST(OutputFile, WrittenInPiecesLargerThanItsBuffer) {
  Folder folder;
  std::string row(1000, 'r');
  row += '\n';
  platform::OutputFile out;
  ASSERT_TRUE(out.open((folder.path / "big").string())) << out.error();
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(out.write(row));
  EXPECT_EQ(folder.read("big"), "");  // nothing under the name until it is finished
  ASSERT_TRUE(out.finish()) << out.error();
  EXPECT_EQ(folder.read("big").size(), 500 * row.size());
}

TEST(OutputFile, AnAbandonedFileLeavesTheOldOneAndNoTemporary) {
  Folder folder;
  std::ofstream(folder.path / "chart.svg") << "old\n";
  {
    platform::OutputFile out;
    ASSERT_TRUE(out.open((folder.path / "chart.svg").string()));
    out.write(std::string(200000, 'x'));
  }
  EXPECT_EQ(folder.read("chart.svg"), "old\n");
  EXPECT_EQ(folder.files(), 1u);
}

TEST(OutputFile, FailuresNameTheFileAndLeaveNothing) {
  Folder folder;
  fs::create_directory(folder.path / "results");
  // Only the file is read-only. Its folder stays writable, so a rename over it would succeed; the
  // refusal has to come from the file's own mode.
  std::ofstream(folder.path / "waldata") << "kept\n";
  chmod((folder.path / "waldata").c_str(), 0444);
  struct Case {
    std::string name;
    bool skip_as_root;
  } cases[] = {{"results", false}, {"missing/chart.svg", false}, {"waldata", true}};
  for (const Case& c : cases) {
    if (c.skip_as_root && geteuid() == 0) continue;  // root may write any file
    std::string path = (folder.path / c.name).string();
    std::string error;
    EXPECT_FALSE(platform::write_output_file(path, "lost\n", &error)) << c.name;
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  }
  EXPECT_EQ(folder.read("waldata"), "kept\n");
  EXPECT_EQ(folder.files(), 2u);
}

TEST(OutputFile, ASymlinkIsWrittenThroughAndStays) {
  Folder folder;
  fs::create_directory(folder.path / "drawings");
  std::ofstream(folder.path / "drawings" / "gear.svg") << "old\n";
  // A relative target resolves from the folder holding the link, not from the working directory,
  // so dangling.svg leads to drawings/nowhere.svg, which the write has to create.
  fs::create_symlink("drawings/gear.svg", folder.path / "gear.svg");
  fs::create_symlink("nowhere.svg", folder.path / "drawings" / "dangling.svg");
  std::string error;
  ASSERT_TRUE(platform::write_output_file((folder.path / "gear.svg").string(), "new\n", &error))
      << error;
  ASSERT_TRUE(platform::write_output_file((folder.path / "drawings" / "dangling.svg").string(),
                                          "made\n", &error))
      << error;
  EXPECT_TRUE(fs::is_symlink(folder.path / "gear.svg"));
  EXPECT_EQ(folder.read("drawings/gear.svg"), "new\n");
  EXPECT_TRUE(fs::is_symlink(folder.path / "drawings" / "dangling.svg"));
  EXPECT_EQ(folder.read("drawings/nowhere.svg"), "made\n");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder.path / "drawings"), fs::directory_iterator()), 3);
}

TEST(OutputFile, AFifoIsWrittenToAndStaysAFifo) {
  Folder folder;
  fs::path fifo = folder.path / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a fifo blocks until its other end is opened too, so reading and writing need separate
  // threads.
  std::thread reader([&] {
    std::ifstream in(fifo);
    std::ostringstream text;
    text << in.rdbuf();
    received = text.str();
  });
  std::string error;
  EXPECT_TRUE(platform::write_output_file(fifo.string(), "through the pipe\n", &error)) << error;
  // The reader stops at end of file, once the writer has closed the pipe; only after the join may
  // received be read.
  reader.join();
  EXPECT_EQ(received, "through the pipe\n");
  EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
  EXPECT_EQ(folder.files(), 1u);
}

// A device node made in the test's own folder: root only, and never one of the machine's.
TEST(OutputFile, ACharacterDeviceIsWrittenToNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  Folder folder;
  fs::path null_device = folder.path / "null";
  fs::path full_device = folder.path / "full";
  // Linux's device numbers: null swallows what it is given, full opens normally and then refuses
  // the write with ENOSPC.
  if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(full_device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "this file system takes no device nodes";
  std::string error;
  EXPECT_TRUE(platform::write_output_file(null_device.string(), "gone\n", &error)) << error;
  EXPECT_TRUE(S_ISCHR(status_of(null_device).st_mode));
  EXPECT_FALSE(platform::write_output_file(full_device.string(), "no room\n", &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_TRUE(S_ISCHR(status_of(full_device).st_mode));
  EXPECT_EQ(folder.files(), 2u);
}

TEST(OutputFile, AHardLinkedFileKeepsItsIdentityOnlyWhenAsked) {
  Folder folder;
  fs::path results = folder.path / "results";
  std::ofstream(results) << "old results, longer than the new ones\n";
  fs::create_hard_link(results, folder.path / "copy");
  std::string error;
  // The second name shows whether the inode was kept: a rename over results would leave copy with
  // the old text.
  ASSERT_TRUE(platform::write_output_file(results.string(), "new\n", &error,
                                          platform::OutputFile::Identity::keep_when_needed))
      << error;
  EXPECT_EQ(folder.read("copy"), "new\n");  // rewritten in place and cut to its new length
  ASSERT_TRUE(platform::write_output_file(results.string(), "newer\n", &error)) << error;
  EXPECT_EQ(folder.read("results"), "newer\n");
  EXPECT_EQ(folder.read("copy"), "new\n");  // replaced: the other name keeps the old file
}

TEST(OutputFile, AWritableFileInAReadOnlyFolderIsRewrittenInPlaceWhenAsked) {
  Folder folder;
  std::string results = (folder.path / "results").string();
  std::ofstream(results) << "old results\n";
  chmod(results.c_str(), 0666);
  // Without write permission on the folder no temporary can be created or renamed there, while the
  // file, at 0666, can still be opened for writing even by nobody.
  chmod(folder.path.c_str(), 0555);
  EXPECT_FALSE(
      as_plain_user([&] { return platform::write_output_file(results, "new\n", nullptr); }));
  EXPECT_TRUE(as_plain_user([&] {
    return platform::write_output_file(results, "new\n", nullptr,
                                       platform::OutputFile::Identity::keep_when_needed);
  }));
  EXPECT_EQ(folder.read("results"), "new\n");
}
