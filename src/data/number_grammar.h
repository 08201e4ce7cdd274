#pragma once
#include <string_view>

namespace data {

// How every option and every typed value of the batch programs and the page reads a
// number: blanks either side, an optional sign, digits with an optional point and an
// optional exponent ("15", "-7.5", ".5", "5.", "1e1", "+2.5E-3"). No hexadecimal, no "nan"
// or "inf", nothing else around it; the same text gives the same double on every host and
// in any locale.
enum class NumberFault { none, not_a_number, too_large };

struct NumberReading {
  double value = 0;
  NumberFault fault = NumberFault::not_a_number;

  explicit operator bool() const { return fault == NumberFault::none; }
};

NumberReading read_number(std::string_view text);

// A length may also be written as a fraction of whole numbers, alone or after a whole
// number and a blank, as rules and drawings give inches: "11/16", "1 3/16", "-2 1/2".
NumberReading read_length(std::string_view text);

}  // namespace data
