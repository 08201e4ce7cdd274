/*
 * Checks replace_file on real files in a temporary folder of its own: a success swaps the whole
 * content and keeps the mode, a failure names the path and leaves the folder as it was. Counting
 * the entries afterwards shows whether a temporary stayed behind.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "replace-file-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  std::string read(const std::string& name) const {
    std::ifstream in(path / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
  }
};

// The mask drops the file type bits, so the result compares directly with what chmod was given.
mode_t mode_of(const fs::path& file) {
  struct stat status;
  stat(file.c_str(), &status);
  return status.st_mode & 07777;
}

}  // namespace

TEST(ReplaceFile, ReplacesWholeAndKeepsTheFilesMode) {
  Folder folder;
  fs::path file = folder.path / "data";
  std::ofstream(file) << "an earlier, longer content\n";
  chmod(file.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(replace_file(file.string(), "new\n", &error)) << error;
  EXPECT_EQ(folder.read("data"), "new\n");
  EXPECT_EQ(mode_of(file), 0640u);
  EXPECT_EQ(folder.files(), 1u);  // no temporary file left
}

TEST(ReplaceFile, FailureNamesTheFileAndLeavesNothing) {
  Folder folder;
  fs::create_directory(folder.path / "results");  // a rename cannot replace a folder
  std::string error;
  EXPECT_FALSE(replace_file((folder.path / "results").string(), "x", &error));
  // Matches only at position 0, so the message has to begin with the path.
  EXPECT_EQ(error.rfind((folder.path / "results").string() + ": ", 0), 0u) << error;
  EXPECT_EQ(folder.files(), 1u);
}

TEST(ReplaceFile, AWriteProtectedFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  Folder folder;
  fs::path file = folder.path / "waldata";
  std::ofstream(file) << "kept\n";
  // The folder itself remains writable, so a plain rename would go through; the file's own mode
  // has to be what stops the write.
  chmod(file.c_str(), 0444);
  std::string error;
  EXPECT_FALSE(replace_file(file.string(), "lost\n", &error));
  EXPECT_EQ(folder.read("waldata"), "kept\n");
}
