#pragma once
#include <string_view>

namespace input {

// The number a typed field forms, read as far as its text forms one, in the fixed "C" syntax
// (minus, digits, point, digits) whatever the locale: "-" alone gives 0, "1.2.3" gives 1.2,
// a number beyond the range of a double gives 0. The same text gives the same double on
// every host.
double leading_double(std::string_view text);
// As above for a decimal integer; one beyond the range of an int is held at INT_MIN or
// INT_MAX, so a caller that checks the value sees it out of range instead of a wrapped one.
int leading_int(std::string_view text);

}  // namespace input
