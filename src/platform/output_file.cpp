#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/file_lock.h"

namespace platform {

namespace {

constexpr std::size_t buffer_size = 64 * 1024;
constexpr int most_links = 40;  // as the kernel's own limit on a chain of symlinks

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool write_all(int fd, const char* data, std::size_t left) {
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// What a plain fopen would give a new file: 0666 less the umask.
mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// An unnamed file can be given a name later only through the process table.
bool unnamed_files_can_be_linked() { return ::access("/proc/self/fd", X_OK) == 0; }

std::string unused_name_beside(const std::string& target) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = target + ".";
  for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
  return name;
}

// The file still under `path` is the one `fd` has open.
bool same_file(int fd, const std::string& path) {
  struct stat open_file, named;
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool names_standard_output(const struct stat& file) {
  struct stat out;
  return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == file.st_dev &&
         out.st_ino == file.st_ino;
}

void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string link_target(const std::string& path, bool* through_proc) {
  if (through_proc) *through_proc = false;
  std::string current = path;
  for (int hop = 0; hop < most_links; ++hop) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::string folder = folder_of(current);
    char real[PATH_MAX];
    if (through_proc && ::realpath(folder.c_str(), real) && std::strncmp(real, "/proc/", 6) == 0)
      *through_proc = true;
    char text[PATH_MAX];
    ssize_t length = ::readlink(current.c_str(), text, sizeof text - 1);
    if (length < 0) return current;
    std::string linked(text, static_cast<std::size_t>(length));
    current = linked.front() == '/' ? linked : folder + "/" + linked;
  }
  return current;  // a loop: opening it will say so
}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::fail(int code) {
  if (!failed_) error_ = path_ + ": " + std::strerror(code);
  failed_ = true;
  return false;
}

bool OutputFile::open(const std::string& path, Identity identity) {
  abandon();
  path_ = path;
  failed_ = false;
  error_.clear();
  written_ = 0;
  if (path == "-") return open_standard_output();
  bool through_proc = false;
  target_ = link_target(path, &through_proc);
  struct stat status;
  bool exists = ::stat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists && S_ISDIR(status.st_mode)) return fail(EISDIR);
  bool direct = exists && (!S_ISREG(status.st_mode) || through_proc);
  if (direct && names_standard_output(status)) return open_standard_output();

  if (direct) {
    // Terminals, devices, FIFOs and the process's own streams: written, never replaced.
    int truncate = S_ISREG(status.st_mode) ? O_TRUNC : 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | truncate);
    if (fd_ < 0) return fail(errno);
    kind_ = Kind::direct;
    return true;
  }

  // A file the user has write-protected is not to be replaced behind their back, although
  // the folder would let the rename through.
  if (exists && ::access(target_.c_str(), W_OK) != 0) return fail(errno);
  std::string folder = folder_of(target_);
  if (exists && identity == Identity::keep_when_needed &&
      (status.st_nlink > 1 || ::access(folder.c_str(), W_OK) != 0)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) return fail(errno);
      if (!lock_file(fd_, true)) {
        int code = errno;
        ::close(fd_);
        fd_ = -1;
        return fail(code);
      }
      if (same_file(fd_, target_)) {
        kind_ = Kind::in_place;
        return true;
      }
      ::close(fd_);  // another copy replaced the file meanwhile: lock the new one
      fd_ = -1;
    }
    return fail(EAGAIN);
  }

  mode_t mode = exists ? status.st_mode & 07777 : new_file_mode();
  if (unnamed_files_can_be_linked()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) kind_ = Kind::unnamed;
  }
  if (fd_ < 0) {
    temporary_ = target_ + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
      temporary_.clear();
      return fail(errno);
    }
    kind_ = Kind::temporary_name;
  }
  // Only root may give a file away: elsewhere the owner stays the writer, as it was.
  if (exists) (void)!::fchown(fd_, status.st_uid, status.st_gid);
  ::fchmod(fd_, mode);
  return true;
}

// Through the program's own standard output, so that what is written comes after what is
// there already.
bool OutputFile::open_standard_output() {
  if (std::fflush(stdout) != 0) return fail(errno);
  kind_ = Kind::standard_output;
  fd_ = STDOUT_FILENO;
  return true;
}

bool OutputFile::flush() {
  if (failed_) return false;
  if (buffer_.empty()) return true;
  bool done = write_all(fd_, buffer_.data(), buffer_.size());
  if (done) written_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
  return done || fail(errno);
}

bool OutputFile::write(std::string_view bytes) {
  if (failed_ || kind_ == Kind::none) return false;
  buffer_.append(bytes);
  return buffer_.size() < buffer_size || flush();
}

// Gives the finished unnamed file a temporary name beside the target, ready to be renamed.
bool OutputFile::place_temporary() {
  std::string handle = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = unused_name_beside(target_);
    if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = name;
      return true;
    }
    if (errno != EEXIST) return fail(errno);
  }
  return fail(EEXIST);
}

bool OutputFile::finish() {
  if (kind_ == Kind::none) return false;
  bool done = flush();
  Kind kind = kind_;
  if (done && kind != Kind::standard_output && kind != Kind::direct && ::fsync(fd_) != 0)
    done = fail(errno);
  if (done && kind == Kind::in_place && ::ftruncate(fd_, written_) != 0) done = fail(errno);
  if (done && kind == Kind::unnamed) done = place_temporary();
  if (kind != Kind::standard_output) {
    int closed = ::close(fd_);
    if (closed != 0 && done) done = fail(errno);
  }
  fd_ = -1;
  kind_ = Kind::none;
  if (!temporary_.empty()) {
    if (done && ::rename(temporary_.c_str(), target_.c_str()) != 0) done = fail(errno);
    if (!done)
      ::unlink(temporary_.c_str());
    else
      sync_folder(folder_of(target_));
    temporary_.clear();
  }
  return done;
}

void OutputFile::abandon() {
  if (kind_ == Kind::none) return;
  if (kind_ == Kind::standard_output || kind_ == Kind::direct) flush();  // what is written, stays
  if (kind_ != Kind::standard_output) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
  fd_ = -1;
  kind_ = Kind::none;
}

bool write_output_file(const std::string& path, std::string_view contents, std::string* error,
                       OutputFile::Identity identity) {
  OutputFile file;
  bool done = file.open(path, identity) && file.write(contents) && file.finish();
  if (!done && error) *error = file.error();
  return done;
}

}  // namespace platform
