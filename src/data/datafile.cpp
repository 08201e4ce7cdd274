#include "data/datafile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_file_name.h"
#include "data/locodata.h"
#include "data/set_reader.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/replace_file.h"

namespace {

constexpr std::size_t most_sets = 9;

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

void use_defaults_after_key() {
  std::printf("default values will be used\n");
  std::printf("any key to continue");
  wait_for_key();
  defaults();
}

// A line whose start is a decimal integer, after blanks and empty lines; the rest of the
// line is not looked at. A number beyond any slot reads as 0, which no slot has.
int read_selection() {
  for (;;) {
    std::string line = console_read_line();
    std::size_t i = line.find_first_not_of(" \t\v\f\r");
    if (i == std::string::npos) continue;
    bool negative = false;
    if (line[i] == '+' || line[i] == '-') negative = line[i++] == '-';
    std::size_t first_digit = i;
    long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
      value = value > 1000000 ? value : value * 10 + (line[i] - '0');
    if (i == first_digit) {
      std::puts("Try again");
      continue;
    }
    if (value > 1000000) return 0;
    return static_cast<int>(negative ? -value : value);
  }
}

int select_set(int max_i) {
  for (;;) {
    int selection = read_selection();
    if (selection >= 1 && selection <= max_i) return selection;
    std::printf("selection doesn't exist, try again\t");
  }
}

void rewrite(const std::string& path, const char* filename, const std::vector<locodata>& sets,
             const std::string& rest) {
  std::string contents;
  for (const locodata& set : sets) contents += format_set(set);
  contents += rest;
  std::string error;
  if (replace_file(path, contents, &error)) return;
  std::printf("cannot rewrite file %s (%s)\n", filename, error.c_str());
  std::printf("the file is left as it was\n");
  std::printf("any key to continue");
  wait_for_key();
}

}  // namespace

void input(const char* filename) {
  std::string path = data_file_path(filename);
  std::string text;
  if (!read_whole(path, text)) {
    std::printf("cannot open file %s\n", filename);
    use_defaults_after_key();
    return;
  }
  set_reading reading = read_sets(text, most_sets);
  std::vector<locodata>& sets = reading.sets;
  if (sets.empty()) {
    std::printf("no complete data set in file %s\n", filename);
    use_defaults_after_key();
    return;
  }
  if (sets.size() == 1) {
    *x = sets[0];
    return;
  }

  char choice = 'D';
  bool change = false;
  int selection = 1;
  while (choice != 'L' && sets.size() > 1) {
    std::printf("Files available are:-\n\n");
    for (std::size_t i = 0; i < sets.size(); ++i) std::printf("%d %s\n", static_cast<int>(i + 1), sets[i].name);
    std::printf("\nselect loco\t");
    selection = select_set(static_cast<int>(sets.size()));
    std::printf("\nLoad or Delete?\n\n");
    choice = static_cast<char>(choose("LD"));
    if (choice == 'D') {
      change = true;
      sets.erase(sets.begin() + (selection - 1));
      clrscr();
    }
  }
  *x = choice == 'L' ? sets[static_cast<std::size_t>(selection - 1)] : sets[0];
  if (change) rewrite(path, filename, sets, text.substr(reading.rest));
}

// Written in one piece at the end of the file; a file whose last set lacks its line end
// gets one first, so the new title does not run into the last number.
bool append(const char* filename, std::string* why) {
  std::string path = data_file_path(filename);
  std::string contents = format_set(*x);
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
