/*
 * Parses sets token by token from a window of bytes, at_ up to end_, and writes them back as text.
 * For text in memory the window is the whole text and ended_ starts true, so fill neither reads
 * nor moves anything; for a descriptor it refills chunk_. next parses into a local record and
 * hands it over only when complete, and rest_ moves on only then, so a set broken off halfway
 * still counts as unread.
 */
#include "data/set_reader.h"

#include <unistd.h>

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "data/fields.h"

namespace data {

namespace {

constexpr std::size_t chunk_size = 64 * 1024;
constexpr std::size_t longest_number = 4095;

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// The white space of C's isspace in the "C" locale.
bool blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// The text is not copied, so it must outlive the stream.
SetStream::SetStream(std::string_view text) : data_(text.data()), end_(text.size()), ended_(true) {}

SetStream::SetStream(int fd) : fd_(fd), chunk_(chunk_size) { data_ = chunk_.data(); }

// At least `wanted` bytes from at_ on hand, unless the input ends first.
bool SetStream::fill(std::size_t wanted) {
  // `wanted` must not exceed chunk_size: with the chunk full, read would be asked for 0 bytes, and
  // its 0 would pass for the end of input. The largest request here is 4096 of 65536.
  while (end_ - at_ < wanted && !ended_) {
    if (at_ > 0) {  // move what is left to the front of the chunk
      std::memmove(chunk_.data(), chunk_.data() + at_, end_ - at_);
      // start_ grows by what is dropped, so start_ + at_ remains the same offset in the input.
      start_ += at_;
      end_ -= at_;
      at_ = 0;
    }
    ssize_t got = ::read(fd_, chunk_.data() + end_, chunk_.size() - end_);
    // A signal interrupted the read; the input has not ended.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    if (got <= 0)
      ended_ = true;
    else
      end_ += static_cast<std::size_t>(got);
  }
  return end_ - at_ >= wanted;
}

int SetStream::peek() {
  if (!fill(1)) return -1;
  return static_cast<unsigned char>(data_[at_]);
}

void SetStream::skip_blanks() {
  for (int c = peek(); c >= 0 && blank(c); c = peek()) ++at_;
}

// "%s": one token, of which the record keeps the first 19 characters.
bool SetStream::read_title(char (&name)[20]) {
  skip_blanks();
  std::size_t kept = 0;
  for (int c = peek(); c >= 0 && !blank(c); c = peek()) {
    // Characters past the nineteenth are dropped but still consumed, or they would be read as the
    // valve type.
    if (kept < sizeof name - 1) name[kept++] = c == '\0' ? '?' : static_cast<char>(c);
    ++at_;
  }
  name[kept] = '\0';
  return kept > 0;
}

// "%d": an optional sign and at least one decimal digit.
bool SetStream::read_valve_type(std::int16_t& piston) {
  skip_blanks();
  int c = peek();
  bool negative = c == '-';
  if (c == '+' || c == '-') {
    ++at_;
    c = peek();
  }
  long long value = 0;
  bool digits = false;
  for (; c >= '0' && c <= '9'; c = peek()) {
    // Growth stops once the value passes 32768, so a long run of digits cannot overflow; 32768
    // itself must stay exact because -32768 is in range.
    if (value <= std::numeric_limits<std::int16_t>::max() + 1LL) value = value * 10 + (c - '0');
    digits = true;
    ++at_;
  }
  if (!digits) return false;
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return false;
  piston = static_cast<std::int16_t>(value);
  return true;
}

// "%lf": what strtod takes from the start of the token, in the "C" number syntax.
bool SetStream::read_length(double& value) {
  skip_blanks();
  // The result is ignored because near the end of input fewer bytes may still hold a whole number.
  fill(longest_number + 1);
  std::size_t length = 0;
  while (length <= longest_number && at_ + length < end_ &&
         !blank(static_cast<unsigned char>(data_[at_ + length])))
    ++length;
  if (length == 0) return false;
  // The copy gives strtod_l a terminated string; the window has no terminator.
  std::string word(data_ + at_, length);
  char* stop = nullptr;
  double parsed = strtod_l(word.c_str(), &stop, c_locale());
  std::size_t used = static_cast<std::size_t>(stop - word.c_str());
  if (used == 0 || used > longest_number) return false;
  value = parsed;
  // Only what was converted is consumed: "1.5abc" gives 1.5 and leaves "abc" for the next field.
  at_ += used;
  return true;
}

// Blanks up to and including the line end that closes the set just read.
void SetStream::take_line_end() {
  // Trailing blanks count as read only if a line end or the end of input follows; otherwise rest_
  // stays just after the last number.
  rest_ = start_ + at_;
  int c = peek();
  while (c == ' ' || c == '\t' || c == '\r') {
    ++at_;
    c = peek();
  }
  if (c == '\n') ++at_;
  if (c == '\n' || c < 0) rest_ = start_ + at_;
}

bool SetStream::next(locodata& set) {
  locodata read{};
  if (!read_title(read.name) || !read_valve_type(read.piston)) return false;
  for (const LengthField& length : length_fields)
    if (!read_length(read.*length.field)) return false;
  set = read;
  take_line_end();
  return true;
}

// The count is tested before next is called, since reading one set too many would move rest past a
// set the caller never gets.
SetReading read_sets(std::string_view text, std::size_t most) {
  SetReading reading;
  SetStream in(text);
  locodata set;
  while (reading.sets.size() < most && in.next(set)) reading.sets.push_back(set);
  reading.rest = static_cast<std::size_t>(in.rest());
  return reading;
}

std::string format_set(const locodata& set) {
  char name[sizeof set.name];
  std::memcpy(name, set.name, sizeof name);
  // The field may be full without a terminator, so the copy is terminated by force.
  name[sizeof name - 1] = '\0';
  for (char& c : name)
    if (c != '\0' && blank(static_cast<unsigned char>(c))) c = '?';
  if (name[0] == '\0') std::strcpy(name, "?");
  // snprintf takes its decimal point from the thread's locale, so that is switched here and put
  // back before returning.
  locale_t previous = uselocale(c_locale());
  // "%s\n%d\n", then "%f\n" for each length.
  std::string text = std::string(name) + "\n" + std::to_string(static_cast<int>(set.piston)) + "\n";
  for (const LengthField& length : length_fields) {
    double value = set.*length.field;
    // The first call only measures, as a huge double can print over 300 digits. The second call's
    // terminator falls on the string's own.
    int size = std::snprintf(nullptr, 0, "%f\n", value);
    if (size <= 0) continue;
    std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(size));
    std::snprintf(text.data() + at, static_cast<std::size_t>(size) + 1, "%f\n", value);
  }
  uselocale(previous);
  return text;
}

bool same_set(const locodata& a, const locodata& b) {
  if (std::strncmp(a.name, b.name, sizeof a.name) != 0 || a.piston != b.piston) return false;
  // Comparing bytes makes 0 and -0 differ and lets a NaN equal its own copy, unlike ==.
  for (const LengthField& length : length_fields)
    if (std::memcmp(&(a.*length.field), &(b.*length.field), sizeof(double)) != 0) return false;
  return true;
}

}  // namespace data
