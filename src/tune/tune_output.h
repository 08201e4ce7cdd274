#pragma once
#include <string>

#include "tune/tune.h"

namespace tune {

// The outcome as text tables and as JSON: the dimensions changed, the starting and tuned
// events of every notch side by side, the link's swing, the objective before and after,
// the variants tried and the time taken. `saved`: the tuned set went into the data file.
std::string tune_text(const TuneOutcome& outcome, const TuneOptions& options, bool saved);
std::string tune_json(const TuneOutcome& outcome, const TuneOptions& options, bool saved);

}  // namespace tune
