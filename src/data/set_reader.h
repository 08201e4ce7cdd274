#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/locodata.h"

namespace data {

// The data file's text form of a set: its 21 fields in record order, read as a stream of
// tokens separated by any white space and written one field a line.
//
// Numbers take every form C's strtod accepts in the "C" locale; a title longer than 19
// characters keeps its first 19, and a NUL byte in a title reads as '?', so that every
// title read can be written back as the same one token; a valve type beyond the range of
// the record's field makes the set incomplete, and so does a number of more than 4095
// characters. The line end after the last set read belongs to that set, so the unread rest
// starts on a line of its own.

// Reads sets one after another from a text in memory or from an open file, holding no more
// than a chunk of the file at a time, however long it is or whatever it holds.
class SetStream {
 public:
  explicit SetStream(std::string_view text);
  explicit SetStream(int fd);  // from the file's current offset; the file is not closed
  SetStream(const SetStream&) = delete;
  SetStream& operator=(const SetStream&) = delete;

  // The next complete set; false at the end, at the first set that does not give all 21
  // fields, or when the file cannot be read (`error`).
  bool next(locodata& set);
  // Where the first byte lies that no set read accounts for, counted from where reading
  // began.
  std::uint64_t rest() const { return rest_; }
  int error() const { return error_; }

 private:
  int peek();
  bool fill(std::size_t wanted);
  void skip_blanks();
  bool read_title(char (&name)[20]);
  bool read_valve_type(std::int16_t& piston);
  bool read_length(double& value);
  void take_line_end();

  int fd_ = -1;
  std::vector<char> chunk_;
  const char* data_ = nullptr;
  std::size_t at_ = 0;       // next byte of data_
  std::size_t end_ = 0;      // bytes held in data_
  std::uint64_t start_ = 0;  // offset of data_[0] from where reading began
  std::uint64_t rest_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

struct SetReading {
  std::vector<locodata> sets;  // the complete sets at the head of the text, in file order
  std::size_t rest = 0;        // offset of the first byte that no set read accounts for
};

// Reads complete sets from the start of `text`, at most `most` of them, stopping at the
// first set that is not complete.
SetReading read_sets(std::string_view text, std::size_t most);

// One set in the file's write format ("%s\n%d\n%f\n..."), six decimals for every length.
// A title that would not read back as one token (empty, or holding blanks) is written with
// '?' for what would break it.
std::string format_set(const locodata& set);

// The two sets are the same, field for field and bit for bit.
bool same_set(const locodata& a, const locodata& b);

}  // namespace data
