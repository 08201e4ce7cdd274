#pragma once
#include <string>
#include <vector>

#include "data/locodata.h"

namespace cli {

// A set that cannot be had: the file cannot be read or holds no set, the choice names none
// of its sets, or the set chosen cannot be a gear.
struct SetChoiceFault {
  std::string message;
};

// The set a batch program works on: with no data file the built-in default set; otherwise
// --set N (1-based) or --set TITLE, and with neither the file's only set. Throws
// SetChoiceFault, also for a set whose lengths break their rules (data/set_check.h).
data::locodata set_to_use(const std::string& datafile, const std::string& wanted);

}  // namespace cli
