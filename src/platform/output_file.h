#pragma once
#include <string>
#include <string_view>

namespace platform {

// A file the program writes at a path the user named, written a piece at a time:
// - "-" is standard output;
// - a path that names something other than a regular file (a terminal, /dev/null, a FIFO, a
//   character device, /dev/stdout) is written to directly and never replaced;
// - a symlink is followed, and its final target is what gets written (the link stays);
// - a regular file, or a new one, is written beside its target as a temporary file (unnamed
//   where the system offers it) and renamed into place once complete and synced, so a reader
//   never sees half a file and an earlier file is replaced whole. An existing file keeps its
//   mode and owner, and one that is not writable is not replaced.
// With Identity::keep_when_needed, a regular file that must stay the same file (one with
// other hard links, or a writable file in a folder that cannot take a new one) is rewritten
// in place instead, under an advisory lock: not atomic, but the other names keep seeing it.
//
// Every failure is kept: `write` and `finish` return false from the first failed write on,
// and `error()` says "<path>: <reason>". A file that is not finished is abandoned: the
// target is left as it was (except where it is written directly or in place).
class OutputFile {
 public:
  enum class Identity { replace, keep_when_needed };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool open(const std::string& path, Identity identity = Identity::replace);
  bool write(std::string_view bytes);
  bool finish();
  const std::string& error() const { return error_; }

 private:
  enum class Kind { none, standard_output, direct, temporary_name, unnamed, in_place };

  bool open_standard_output();
  bool flush();
  bool fail(int code);
  bool place_temporary();
  void abandon();

  Kind kind_ = Kind::none;
  int fd_ = -1;
  std::string path_;       // as the user named it, for messages
  std::string target_;     // the regular file to be replaced, links followed
  std::string temporary_;  // the temporary file's name beside the target, once it has one
  std::string buffer_;
  long long written_ = 0;
  bool failed_ = false;
  std::string error_;
};

// The whole of `contents` as one output file; false with `error` filled when it fails.
bool write_output_file(const std::string& path, std::string_view contents, std::string* error,
                       OutputFile::Identity identity = OutputFile::Identity::replace);

// The file a path reaches once every symlink on it is followed, even when that file does
// not exist yet; `through_proc` tells that a link of the system's process table was on the
// way (such as /dev/stdout), whose target cannot be replaced by name.
std::string link_target(const std::string& path, bool* through_proc = nullptr);

}  // namespace platform
