#pragma once
#include <string>

namespace data {

// Numbers in their shortest form that reads back to the same double, the same text on every
// host (the C library's correctly rounded conversions underneath).

// Fixed or exponent form, whichever is shorter ("15", "-7.5", "1e+20", "1.2e-06"); "inf",
// "-inf" and "nan" for those.
std::string shortest(double value);
// Fixed form only, never an exponent ("0.000001", "100000000000000000000"); the value must
// be finite.
std::string shortest_fixed(double value);

}  // namespace data
