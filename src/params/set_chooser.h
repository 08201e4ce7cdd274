#pragma once
#include "data/locodata.h"

namespace params {

// Lists the data file's sets on the text console and lets the user load one or delete
// sets (the file is rewritten when any were deleted); returns the set chosen, or the
// built-in set after a key when the file cannot be used. A set whose valve type is neither
// 1 nor -1 has the user say which of the two is meant.
data::locodata choose_set(const char* filename);

}  // namespace params
