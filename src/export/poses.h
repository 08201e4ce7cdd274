#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/unit.h"
#include "study/gear_pose.h"

namespace exports {

enum class PosesFormat { csv, json };

// The names of the columns, in order: lift-arm angle, crank, x and y of every joint, valve
// travel, the direction of every rod.
std::vector<std::string> pose_columns();

// Every joint at every crank position of a revolution by `step` degrees (a divisor of 360,
// ends included) for each lift-arm angle in turn, one row each, written as it is solved so
// that memory stays the same however many angles there are. Throws SolverError from the
// gear and std::ios_base::failure when the stream fails (if it is set to throw). JSON begins
// with the unit (null when none is known), the whole set and the frame of the coordinates in
// words. When some
// angle was found for a mean cut-off (`cutoff_targets`, by angle), the CSV has a first column
// cutoff_target (empty for the others) and the JSON a list "cutoff_targets" (null for them).
void write_poses(std::ostream& out, study::PosedGear& gear, const std::vector<double>& angles,
                 int step, PosesFormat format, data::Unit unit = data::Unit::none,
                 const std::vector<std::optional<double>>& cutoff_targets = {});

}  // namespace exports
