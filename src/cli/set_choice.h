#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/common_options.h"
#include "data/locodata.h"

namespace cli {

// A set that cannot be had: the file cannot be read or holds no set, the choice names none
// of its sets, or the set chosen cannot be a gear.
class SetChoiceFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The set a batch program works on: with no data file the built-in default set; otherwise
// --set N (1-based) or --set TITLE, and with neither the file's only set. Throws
// SetChoiceFault, also for a set whose lengths break their rules (data/set_check.h).
data::locodata set_to_use(const std::string& datafile, const std::string& wanted);

// The set chosen by the common options, as a gear can be made of it: the valve type 1 or -1,
// and an ro of 0 only with --ro-criterion to compute it. Throws SetChoiceFault.
data::locodata set_to_run(const CommonOptions& options);

}  // namespace cli
