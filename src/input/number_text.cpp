#include "input/number_text.h"

#include <locale.h>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace input {

namespace {

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest start of `text` in the fixed "C" syntax: an optional minus, digits,
// an optional point and more digits, at least one digit in all.
std::size_t fixed_number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = 0;
  for (; i < text.size() && digit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    std::size_t point = i++;
    std::size_t fraction = 0;
    for (; i < text.size() && digit(text[i]); ++i) ++fraction;
    if (fraction == 0) i = point + 1;  // "12." is 12
    digits += fraction;
  }
  return digits == 0 ? 0 : i;
}

}  // namespace

// The conversion goes through the C library's correctly rounded strtod, so every host
// reads the same text to the same double.
double leading_double(std::string_view text) {
  std::size_t length = fixed_number_length(text);
  if (length == 0) return 0.0;
  std::string number(text.substr(0, length));
  double value = strtod_l(number.c_str(), nullptr, c_locale());
  return std::isfinite(value) ? value : 0.0;  // beyond the range of a double
}

int leading_int(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  (void)end;
  if (error == std::errc::result_out_of_range)
    return !text.empty() && text[0] == '-' ? INT_MIN : INT_MAX;
  return error == std::errc() ? value : 0;
}

}  // namespace input
