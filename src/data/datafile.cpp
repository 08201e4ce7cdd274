#include "data/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file_name.h"
#include "data/locodata.h"
#include "data/set_check.h"
#include "data/set_reader.h"
#include "data/visible_text.h"
#include "platform/file_lock.h"
#include "platform/output_file.h"

namespace data {

namespace {

constexpr std::size_t copy_chunk = 64 * 1024;
constexpr int most_attempts = 100;

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

std::string not_a_file(mode_t mode) {
  return std::string("it is ") + kind_of(mode) + ", not a regular file";
}

enum class Use { read, change, create };

// The data file open and locked; closing it lets the lock go.
struct LockedFile {
  int fd = -1;
  struct stat status {};
  LockedFile() = default;
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  ~LockedFile() {
    if (fd >= 0) ::close(fd);
  }
};

bool still_named(int fd, const std::string& path, struct stat& status) {
  struct stat named;
  return ::fstat(fd, &status) == 0 && ::stat(path.c_str(), &named) == 0 &&
         named.st_dev == status.st_dev && named.st_ino == status.st_ino;
}

// Opens the regular file under `path` and locks it, shared for reading and exclusive for a
// change. Another copy of the program may have replaced the file while this one waited for
// the lock: then the path names a new file, and that one is locked instead. Nothing that is
// not a regular file is opened, so a FIFO cannot hold the program in open.
DataFileFault open_locked(const std::string& path, Use use, LockedFile& file, std::string* why) {
  for (int attempt = 0; attempt < most_attempts; ++attempt) {
    struct stat named;
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
      if (why) *why = not_a_file(named.st_mode);
      return DataFileFault::not_a_file;
    }
    int access = use == Use::read ? O_RDONLY : O_RDWR;
    int create = use == Use::create ? O_CREAT : 0;
    file.fd = ::open(path.c_str(), access | create | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (file.fd < 0) {
      if (why) *why = std::strerror(errno);
      return DataFileFault::cannot_open;
    }
    if (::fstat(file.fd, &file.status) != 0 || !S_ISREG(file.status.st_mode)) {
      if (why) *why = not_a_file(file.status.st_mode);
      return DataFileFault::not_a_file;
    }
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    if (!platform::lock_file(file.fd, use != Use::read)) {
      if (why) *why = std::strerror(errno);
      return DataFileFault::cannot_open;
    }
    if (still_named(file.fd, path, file.status)) return DataFileFault::none;
    ::close(file.fd);
    file.fd = -1;
  }
  if (why) *why = "the file keeps being replaced by another program";
  return DataFileFault::cannot_open;
}

bool pwrite_all(int fd, const char* data, std::size_t left, off_t at) {
  while (left > 0) {
    ssize_t written = ::pwrite(fd, data, left, at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
    at += written;
  }
  return true;
}

// Up to `size` bytes at `at`; fewer only at the end of the file.
ssize_t pread_full(int fd, char* data, std::size_t size, off_t at) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t part = ::pread(fd, data + got, size - got, at + static_cast<off_t>(got));
    if (part < 0 && errno == EINTR) continue;
    if (part < 0) return -1;
    if (part == 0) break;
    got += static_cast<std::size_t>(part);
  }
  return static_cast<ssize_t>(got);
}

// Copies `length` bytes of the file from `from` to `to` within it, a chunk at a time, in
// the order that never overwrites a byte still to be copied.
bool move_within(int fd, off_t from, off_t to, off_t length) {
  std::vector<char> chunk(copy_chunk);
  off_t done = 0;
  while (done < length) {
    off_t size = std::min<off_t>(static_cast<off_t>(chunk.size()), length - done);
    off_t offset = to < from ? done : length - done - size;  // forwards when moving down
    if (pread_full(fd, chunk.data(), static_cast<std::size_t>(size), from + offset) != size)
      return false;
    if (!pwrite_all(fd, chunk.data(), static_cast<std::size_t>(size), to + offset)) return false;
    done += size;
  }
  return true;
}

// The file keeps its identity (its other names and the folder see the change): the head
// is written over the old one, the unread rest moved to follow it, and the file cut to its
// new length once all of it is on disk. Not atomic: a failure part way leaves a mixture.
bool rewrite_in_place(int fd, const std::string& head, off_t rest, off_t end) {
  off_t new_rest = static_cast<off_t>(head.size());
  off_t tail = end - rest;
  bool done =
      new_rest <= rest
          ? pwrite_all(fd, head.data(), head.size(), 0) && move_within(fd, rest, new_rest, tail)
          : move_within(fd, rest, new_rest, tail) && pwrite_all(fd, head.data(), head.size(), 0);
  return done && ::fsync(fd) == 0 && ::ftruncate(fd, new_rest + tail) == 0 && ::fsync(fd) == 0;
}

// A new file renamed over the old one (through a symlink to the file it names): the head,
// then the unread rest copied from the old file.
bool rewrite_by_replacing(int fd, const std::string& path, const std::string& head, off_t rest,
                          off_t end, std::string* error) {
  platform::OutputFile out;
  if (!out.open(path) || !out.write(head)) {
    *error = out.error();
    return false;
  }
  std::vector<char> chunk(copy_chunk);
  for (off_t at = rest; at < end;) {
    ssize_t got = pread_full(fd, chunk.data(), chunk.size(), at);
    if (got < 0) {
      *error = path + ": " + std::strerror(errno);
      return false;
    }
    if (got == 0) break;
    if (!out.write(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) break;
    at += got;
  }
  if (out.finish()) return true;
  *error = out.error();
  return false;
}

// What the full reader makes of the whole file: how many complete sets it gives, the last
// of them, and where the first byte stands that none of them accounts for and that is not
// a blank (-1 when only blanks follow the last set). Sets are separated by white space
// alone, so anything written after such a byte reads as the rest of an incomplete set.
struct WholeFile {
  std::size_t sets = 0;
  locodata last{};
  off_t fragment = -1;
  int error = 0;
};

bool blank_byte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

WholeFile read_whole_file(int fd) {
  WholeFile whole;
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    whole.error = errno;
    return whole;
  }
  SetStream in(fd);
  for (locodata set; in.next(set); ++whole.sets) whole.last = set;
  if ((whole.error = in.error()) != 0) return whole;
  std::vector<char> chunk(copy_chunk);
  for (off_t at = static_cast<off_t>(in.rest());;) {
    ssize_t got = pread_full(fd, chunk.data(), chunk.size(), at);
    if (got < 0) {
      whole.error = errno;
      return whole;
    }
    if (got == 0) return whole;
    for (ssize_t i = 0; i < got; ++i)
      if (!blank_byte(chunk[static_cast<std::size_t>(i)])) {
        whole.fragment = at + i;
        return whole;
      }
    at += got;
  }
}

// The line, counted from 1, that holds the byte at `at`; 0 when the file cannot be read.
std::uint64_t line_of(int fd, off_t at) {
  std::vector<char> chunk(copy_chunk);
  std::uint64_t line = 1;
  for (off_t done = 0; done < at;) {
    std::size_t size = static_cast<std::size_t>(std::min<off_t>(chunk.size(), at - done));
    ssize_t got = pread_full(fd, chunk.data(), size, done);
    if (got <= 0) return 0;
    line += static_cast<std::uint64_t>(std::count(chunk.begin(), chunk.begin() + got, '\n'));
    done += got;
  }
  return line;
}

bool must_keep_identity(const std::string& path, const struct stat& status) {
  std::filesystem::path target(platform::link_target(path));
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  return status.st_nlink > 1 || ::access(folder.c_str(), W_OK) != 0;
}

}  // namespace

DataFileFault read_data_file(const char* filename, DataFileSets& out, std::string* why) {
  LockedFile file;
  DataFileFault fault = open_locked(data_file_path(filename), Use::read, file, why);
  if (fault != DataFileFault::none) return fault;
  SetStream in(file.fd);
  out.sets.clear();
  locodata set;
  while (out.sets.size() < data_file_most_sets && in.next(set)) out.sets.push_back(set);
  if (in.error() != 0) {
    if (why) *why = std::strerror(in.error());
    return DataFileFault::cannot_read;
  }
  return DataFileFault::none;
}

bool delete_sets(const char* filename, const std::vector<locodata>& deleted, std::string* why) {
  std::string path = data_file_path(filename);
  std::string reason;
  std::string left = "; the file is left as it was";
  LockedFile file;
  if (open_locked(path, Use::change, file, &reason) != DataFileFault::none) {
    if (why) *why = std::string("cannot rewrite file ") + filename + " (" + reason + ")" + left;
    return false;
  }
  SetStream in(file.fd);
  std::vector<locodata> sets;
  locodata set;
  while (sets.size() < data_file_most_sets && in.next(set)) sets.push_back(set);
  if (in.error() != 0) {
    if (why)
      *why = std::string("cannot read file ") + filename + " (" + std::strerror(in.error()) + ")" +
             left;
    return false;
  }
  for (const locodata& gone : deleted) {
    std::size_t i = 0;
    while (i < sets.size() && !same_set(sets[i], gone)) ++i;
    if (i == sets.size()) {
      if (why)
        *why = "set " + visible_text(gone.name) + " is no longer in file " + filename +
               " as it was listed (another program changed the file)" + left;
      return false;
    }
    sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::string head;
  for (const locodata& kept : sets) head += format_set(kept);
  off_t rest = static_cast<off_t>(in.rest());
  off_t end = file.status.st_size;

  if (must_keep_identity(path, file.status)) {
    if (rewrite_in_place(file.fd, head, rest, end)) return true;
    if (why)
      *why = std::string("cannot rewrite file ") + filename + " in place (" + std::strerror(errno) +
             "); the file may be damaged";
    return false;
  }
  if (rewrite_by_replacing(file.fd, path, head, rest, end, &reason)) return true;
  if (why) *why = std::string("cannot rewrite file ") + filename + " (" + reason + ")" + left;
  return false;
}

// Written at the end that the file has under the lock, and only after a complete set: the
// reader takes the fields of a set from wherever the last one ended, so a set written after
// an incomplete one would never read back. A file whose last set lacks its line end gets
// one first, so the new title does not run into the last number. The file is then read
// again from its start, and the save counts only when its last set is the one written,
// with nothing after it; a write that fails part way, or does not read back, is cut off
// again, so a fragment of a set never hides later saves.
bool append(const locodata& set, const char* filename, std::string* why) {
  std::string path = data_file_path(filename);
  auto failed = [&](const std::string& reason) {
    if (why) *why = std::string("cannot append to file ") + filename + ": " + reason;
    return false;
  };
  LockedFile file;
  std::string reason;
  if (open_locked(path, Use::create, file, &reason) != DataFileFault::none) return failed(reason);
  WholeFile before = read_whole_file(file.fd);
  if (before.error != 0) return failed(std::strerror(before.error));
  if (before.fragment >= 0)
    return failed("an incomplete set starts on line " +
                  std::to_string(line_of(file.fd, before.fragment)));
  off_t size = file.status.st_size;
  std::string contents = format_set(set);
  char last = '\n';
  if (size > 0 && ::pread(file.fd, &last, 1, size - 1) == 1 && !blank_byte(last))
    contents = "\n" + contents;
  // What the file will hold, as the reader takes it: a set it would refuse to load, say a
  // length it keeps as 0, is not saved.
  std::vector<locodata> written = read_sets(contents, 1).sets;
  if (written.size() != 1) return failed("the set cannot be written as one set");
  if (std::string fault = length_fault(written[0]); !fault.empty()) return failed(fault);
  auto cut_back = [&](const std::string& what) {
    if (::ftruncate(file.fd, size) != 0 || ::fsync(file.fd) != 0)
      return failed(what + "; the end of the file could not be cut back");
    return failed(what);
  };
  if (!pwrite_all(file.fd, contents.data(), contents.size(), size) || ::fsync(file.fd) != 0)
    return cut_back(std::strerror(errno));
  WholeFile after = read_whole_file(file.fd);
  if (after.error != 0) return cut_back(std::strerror(after.error));
  if (after.sets != before.sets + 1 || after.fragment >= 0 || !same_set(after.last, written[0]))
    return cut_back("the set did not read back as written");
  return true;
}

DataFileFault for_each_set(const std::string& path,
                           const std::function<bool(const locodata&)>& take, std::string* why) {
  LockedFile file;
  DataFileFault fault = open_locked(path, Use::read, file, why);
  if (fault != DataFileFault::none) return fault;
  SetStream in(file.fd);
  locodata set;
  while (in.next(set))
    if (!take(set)) break;
  if (in.error() != 0) {
    if (why) *why = std::strerror(in.error());
    return DataFileFault::cannot_read;
  }
  return DataFileFault::none;
}

}  // namespace data
