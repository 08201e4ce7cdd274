/*
 * Reads typed numbers in two stages: a character scan accepts or refuses the form, and only
 * accepted text reaches strtod_l, which on its own would also take hexadecimal, "nan" or just the
 * front of a word. read_length passes text without a slash to read_number and builds the rest from
 * whole-number parts. Conversion uses a "C" locale made on first use and kept, so the program's
 * own locale cannot change the decimal point.
 */
#include "data/number_grammar.h"

#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <string>

namespace data {

namespace {

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Counts the digits in a row from i. Callers that want nothing but digits compare the count with
// the text's whole size.
std::size_t digits_at(std::string_view text, std::size_t i) {
  std::size_t start = i;
  while (i < text.size() && digit(text[i])) ++i;
  return i - start;
}

// Whether the whole of `text` is sign, digits, point, digits, exponent, with a digit
// before or after the point and one after an exponent's sign.
bool decimal_form(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t whole = digits_at(text, i);
  i += whole;
  std::size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    fraction = digits_at(text, ++i);
    i += fraction;
  }
  if (whole + fraction == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = digits_at(text, i);
    if (exponent == 0) return false;
    i += exponent;
  }
  return i == text.size();
}

// A number past the largest double is refused rather than read as infinity; one below the
// smallest reads as the nearest the double has (0 or a subnormal).
NumberReading converted(std::string_view text) {
  std::string number(text);
  double value = strtod_l(number.c_str(), nullptr, c_locale());
  if (!std::isfinite(value)) return {0, NumberFault::too_large};
  return {value, NumberFault::none};
}

// "N/D" with whole numbers and D not 0.
NumberReading fraction_of(std::string_view text) {
  std::size_t slash = text.find('/');
  std::string_view numerator = text.substr(0, slash), denominator = text.substr(slash + 1);
  // A second slash lands in the denominator and fails here, as do signs and blanks: "1/2/3" splits
  // into "1" and "2/3".
  if (numerator.empty() || denominator.empty() || digits_at(numerator, 0) != numerator.size() ||
      digits_at(denominator, 0) != denominator.size())
    return {};
  NumberReading top = converted(numerator), bottom = converted(denominator);
  if (!top || !bottom) return {0, NumberFault::too_large};
  if (bottom.value == 0) return {};
  return {top.value / bottom.value, NumberFault::none};
}

}  // namespace

NumberReading read_number(std::string_view text) {
  text = trimmed(text);
  if (!decimal_form(text)) return {};
  return converted(text);
}

NumberReading read_length(std::string_view text) {
  text = trimmed(text);
  if (text.find('/') == std::string_view::npos) return read_number(text);
  bool negative = !text.empty() && text.front() == '-';
  // The sign comes off first and is applied to the sum at the end: "-2 1/2" gives -(2 + 0.5) =
  // -2.5, where a signed whole part would give -1.5.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::size_t gap = text.find_first_of(" \t");
  NumberReading whole{0, NumberFault::none};
  if (gap != std::string_view::npos) {
    std::string_view whole_text = text.substr(0, gap);
    // A blank straight after the sign leaves this part empty, so "- 1/2" is refused.
    if (whole_text.empty() || digits_at(whole_text, 0) != whole_text.size()) return {};
    whole = converted(whole_text);
    text = trimmed(text.substr(gap));
  }
  NumberReading part = fraction_of(text);
  if (!whole || !part) return whole ? part : whole;
  double value = whole.value + part.value;
  // Two finite parts can still add up to infinity.
  if (!std::isfinite(value)) return {0, NumberFault::too_large};
  return {negative ? -value : value, NumberFault::none};
}

}  // namespace data
