/*
 * Tests whether a gear goes together by turning it through a revolution, letting a setup fault
 * take precedence.
 */
#include "gear/assembly.h"

#include "gear/revolution.h"

namespace gear {

std::optional<GearFault> revolution_fault(const GearSetUp& setup, double w) {
  // The revolution writes joint positions into the state it is given, so the caller's setup stays
  // unchanged.
  GearState g = setup.state;
  double maxdie = 0;
  try {
    return revolution(setup.set, g, 1, w, setup.mean_valve, &maxdie);
  } catch (const JointError& error) {
    return error.fault();
  }
}

std::optional<GearFault> assembly_fault(const GearSetUp& setup) {
  if (setup.fault) return setup.fault;
  return revolution_fault(setup, 0);
}

AssemblyCheck check_assembly(const data::locodata& set, RoCriterion criterion) {
  std::optional<GearFault> fault = assembly_fault(set_up(set, criterion));
  return {fault ? fault_text(*fault) : ""};
}

}  // namespace gear
