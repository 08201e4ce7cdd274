#pragma once
#include "data/locodata.h"

namespace gear {

// The required valve events of the valve event design, as the user answers them.
struct ValveRequirements {
  double W = 0;     // greatest port opening in full gear
  double co = 75;   // cut-off in full gear, percent of the stroke
  double lead = 0;  // lead
  double eg = 0;    // short arm of the combination lever; 0 asks for it to be computed
  double be = 45;   // total angle of swing of the expansion link, degrees
};

// The proposed lap and proportions, with the two harmonic components of the valve motion.
struct ValveProposal {
  double A = 0;  // -(lap + lead): the lever's component
  double B = 0;  // minus the half travel the link gives the valve in full gear
  double lap = 0, eg = 0, es = 0, pr = 0, ao = 0, d1c = 0, cs = 0, ka = 0, fa = 0;
};

// Either the proposal, or (failed() true) the reason in words why the requirements
// cannot be met; a refused proposal holds nothing to be used.
struct ValveDesignResult {
  ValveProposal proposal;
  const char* refusal = nullptr;
  bool failed() const { return refusal != nullptr; }
};

// Why the port opening, cut-off and lead alone cannot give a lap (nullptr when they can):
// the first requirements asked, refused before the rest are asked.
const char* lap_fault(const ValveRequirements& r);

// The lap and the proportions of the rest of the gear from the requirements and the
// record's ab, db, pk, eh, dd1, yg, ka and piston; refused outside the range where the
// formulas are defined, and whenever a result would not be a finite number.
ValveDesignResult propose_valve_gear(const ValveRequirements& r, const data::locodata& loco);

// Writes an accepted proposal into the record (ro is left alone).
void apply_valve_proposal(const ValveProposal& p, data::locodata& loco);

}  // namespace gear
