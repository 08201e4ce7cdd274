#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool fail(const std::string& path, int code, std::string* error) {
  if (error) *error = path + ": " + std::strerror(code);
  return false;
}

bool write_all(int fd, const std::string& contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// The mode the file is to have: an existing file keeps its own, a new one gets what a plain
// fopen would give it (0666 less the umask).
mode_t mode_for(const std::string& path) {
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool replace_file(const std::string& path, const std::string& contents, std::string* error) {
  // A file the user has write-protected is not to be replaced behind their back, although
  // the folder would let the rename through.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    return fail(path, errno, error);
  mode_t mode = mode_for(path);
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(path, errno, error);
  ::fchmod(fd, mode);  // mkstemp creates the file for its owner only
  bool written = write_all(fd, contents) && ::fsync(fd) == 0;
  int code = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    code = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (written) code = errno;
  ::unlink(temporary.c_str());
  return fail(path, code, error);
}
