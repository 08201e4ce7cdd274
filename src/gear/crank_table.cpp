#include "gear/crank_table.h"

#include "numerics/solvers.h"

namespace gear {

CrankTable::CrankTable(const data::locodata& d, const GearState& g, bool forward, bool backward)
    : entries_(721) {
  for (int crank = backward ? -360 : 0; crank <= (forward ? 360 : 0); ++crank) {
    Entry& entry = entries_[static_cast<std::size_t>(crank + 360)];
    try {
      entry.joints = crank_joints(d, g, crank);
    } catch (const JointError& failure) {
      entry.failure = failure;
    }
  }
}

const CrankJoints& CrankTable::at(int crank) const {
  const Entry& entry = entries_.at(static_cast<std::size_t>(crank + 360));
  if (entry.failure) throw *entry.failure;
  return entry.joints;
}

}  // namespace gear
