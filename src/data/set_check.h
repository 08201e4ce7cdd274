#pragma once
#include <string>

#include "data/locodata.h"

namespace data {

// The bound of size of every length, in the set's unit: at most a hundred million, so that
// the six decimals the data file keeps stay within the digits a double holds, and a length
// that must have one at least a millionth, the data file's last decimal, so that it is not
// saved as 0.
inline constexpr double largest_length = 1e8;
inline constexpr double smallest_length = 1e-6;

// The first length of `set`, in record order, that breaks its rule (data/fields.h) or the
// bound of size, in words: "lap is nan; it must be a number from -100000000 to 100000000".
// Empty when every length keeps its rule. The valve type is not looked at: each program
// has its own answer to a type other than 1 or -1.
std::string length_fault(const locodata& set);

}  // namespace data
