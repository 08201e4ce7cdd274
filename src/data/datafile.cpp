#include "data/datafile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/data_file_name.h"
#include "data/locodata.h"
#include "data/set_reader.h"
#include "platform/output_file.h"

namespace {

bool read_whole(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

}  // namespace

bool read_data_file(const char* filename, DataFileSets& out) {
  std::string text;
  if (!read_whole(data_file_path(filename), text)) return false;
  set_reading reading = read_sets(text, data_file_most_sets);
  out.sets = std::move(reading.sets);
  out.rest = text.substr(reading.rest);
  return true;
}

bool rewrite_data_file(const char* filename, const DataFileSets& sets, std::string* why) {
  std::string contents;
  for (const locodata& set : sets.sets) contents += format_set(set);
  contents += sets.rest;
  std::string error;
  if (write_output_file(data_file_path(filename), contents, &error,
                        OutputFile::Identity::keep_when_needed))
    return true;
  if (why) *why = error;
  return false;
}

// Written in one piece at the end of the file; a file whose last set lacks its line end
// gets one first, so the new title does not run into the last number.
bool append(const locodata& set, const char* filename, std::string* why) {
  std::string path = data_file_path(filename);
  std::string contents = format_set(set);
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  bool done = fd >= 0;
  if (done) {
    char last = '\n';
    off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n' && last != '\r' &&
        last != ' ' && last != '\t')
      contents = "\n" + contents;
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (done && left > 0) {
      ssize_t written = ::write(fd, data, left);
      if (written < 0 && errno == EINTR) continue;
      done = written > 0;
      if (done) {
        data += written;
        left -= static_cast<std::size_t>(written);
      }
    }
    if (done) done = ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && done) done = false;
    else errno = code;
  }
  if (!done && why)
    *why = std::string("cannot append to file ") + filename + ": " + std::strerror(errno);
  return done;
}
