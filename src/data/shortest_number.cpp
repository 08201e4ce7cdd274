#include "data/shortest_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace data {

namespace {

// "1.2500e+01" to "1.25e+01", "1.000e+01" to "1e+01".
void drop_trailing_zeros(char* scientific) {
  char* e = std::strchr(scientific, 'e');
  char* last = e - 1;
  while (*last == '0') --last;
  if (*last == '.') --last;
  std::memmove(last + 1, e, std::strlen(e) + 1);
}

// The shortest digits of a finite, non-zero value, split up.
struct ShortestDigits {
  bool negative;
  std::string digits;      // "125" for 12.5
  int exponent;            // of the first digit: 1 for 12.5
  std::string scientific;  // without the sign: "1.25e+01"
};

// The shortest digits that read back to the same double are those of the correctly rounded
// %.*e at the smallest precision that reads back.
ShortestDigits shortest_digits(double value) {
  char text[40];
  // Any decimal of up to fifteen digits reads back through a double of full precision, so
  // when fifteen digits read back the shortest are those without their trailing zeros;
  // otherwise sixteen or seventeen (which always read back). Subnormals hold fewer digits
  // and are tried from one digit up.
  int precision = std::fabs(value) < std::numeric_limits<double>::min() ? 0 : 14;
  for (; precision < 16; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  if (precision == 16) std::snprintf(text, sizeof text, "%.*e", precision, value);
  drop_trailing_zeros(text);

  ShortestDigits shortest;
  shortest.scientific = text;
  shortest.negative = shortest.scientific.front() == '-';
  if (shortest.negative) shortest.scientific.erase(0, 1);
  std::size_t e = shortest.scientific.find('e');
  for (char c : shortest.scientific.substr(0, e))
    if (c != '.') shortest.digits += c;
  shortest.exponent = std::atoi(shortest.scientific.c_str() + e + 1);
  return shortest;
}

// The digits laid out without an exponent (no sign).
std::string fixed_layout(const ShortestDigits& shortest, double value) {
  int point = shortest.exponent + 1;  // digits before the decimal point
  const std::string& digits = shortest.digits;
  if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (static_cast<std::size_t>(point) < digits.size())
    return digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  // A whole number: its exact digits, which are as many as the padded shortest ones.
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
  return text;
}

}  // namespace

// Fixed form is taken when it is no longer than the exponent form.
std::string shortest(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  ShortestDigits digits = shortest_digits(value);
  // The fixed form's length, known before it is made: a huge whole number is never laid out.
  int point = digits.exponent + 1;
  std::size_t fixed_length =
      point <= 0 ? 2 + static_cast<std::size_t>(-point) + digits.digits.size()
      : static_cast<std::size_t>(point) >= digits.digits.size() ? static_cast<std::size_t>(point)
                                                                : digits.digits.size() + 1;
  std::string chosen =
      fixed_length <= digits.scientific.size() ? fixed_layout(digits, value) : digits.scientific;
  return digits.negative ? "-" + chosen : chosen;
}

std::string shortest_fixed(double value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  ShortestDigits digits = shortest_digits(value);
  std::string fixed = fixed_layout(digits, value);
  return digits.negative ? "-" + fixed : fixed;
}

}  // namespace data
