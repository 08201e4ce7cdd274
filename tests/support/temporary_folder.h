#pragma once
#include <filesystem>
#include <string>

namespace support {

// A fresh folder under the system's temporary folder, removed with all it holds (even
// where a test took its permissions away) when the object goes.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "walschaerts-test");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string path(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;  // "" when there is no such file

 private:
  std::filesystem::path path_;
};

}  // namespace support
