#include "gear/crank_table.h"

namespace gear {

CrankTable::CrankTable(const data::locodata& d, const GearState& g, bool forward, bool backward)
    : entries_(721) {
  // With both flags false only crank 0 is filled; an unfilled half keeps default entries, all
  // zeros with no stop.
  for (int crank = backward ? -360 : 0; crank <= (forward ? 360 : 0); ++crank) {
    entries_[static_cast<std::size_t>(crank + 360)] = crank_joints(d, g, crank);
  }
}

const CrankJoints& CrankTable::at(int crank) const noexcept {
  return entries_[static_cast<std::size_t>(crank + 360)];
}

}  // namespace gear
