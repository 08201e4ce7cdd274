#pragma once
#include <vector>

#include "data/locodata.h"
#include "gear/crank_joints.h"
#include "gear/gear_state.h"

namespace gear {

// The crank's joints for every whole crank angle a revolution reaches, worked out once for
// a set whose reference pass is made, so that many revolutions share them. Keyed by the
// signed crank angle: forward revolutions turn 0 to 360, backward ones 0 to -360.
class CrankTable {
 public:
  // The forward half, the backward half or both; read-only afterwards, so any number of
  // threads may use one table.
  CrankTable(const data::locodata& d, const GearState& g, bool forward, bool backward);

  // The joints at `crank` (-360..360, of a half that was filled), with the stop of a solver
  // that gave up working them out: calculate raises it at the first revolution that reaches
  // that crank, as it would raise it without the table.
  const CrankJoints& at(int crank) const noexcept;

 private:
  std::vector<CrankJoints> entries_;  // crank + 360
};

}  // namespace gear
