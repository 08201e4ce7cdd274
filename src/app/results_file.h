#pragma once
#include <string>

#include "data/locodata.h"
#include "gear/gear_state.h"

namespace app {

// The results file: a line "ab lap pw", then for each crank degree 0..360 a line
// "posn_d valtrav", every number "%f". Written to a temporary file beside `path` and
// renamed into place, so no reader sees a half-written file and an earlier one is
// replaced whole. False with `why` filled (the reason, without the name) when it cannot
// be written; nothing is left behind then.
bool write_results(const std::string& path, const data::locodata& record, const gear::GearState& g,
                   std::string* why = nullptr);

}  // namespace app
