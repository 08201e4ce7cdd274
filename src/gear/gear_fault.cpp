/*
 * Puts a gear fault into words: the joint selects the sentence and the kind, and the crank angle
 * goes in front when there is one.
 */
#include "gear/gear_fault.h"

namespace gear {

std::string fault_text(const GearFault& fault) {
  // Tests for a missing angle, not for zero: a fault at crank 0 still reads "at crank angle 0:".
  if (!fault.crank) return fault.message;
  return "at crank angle " + std::to_string(*fault.crank) + ":\n" + fault.message;
}

const char* joint_words(Joint joint) {
  switch (joint) {
    case Joint::crosshead_D:
      return "the connecting rod db cannot reach the crosshead D";
    case Joint::link_foot_R:
      return "the eccentric rod ro cannot reach the link foot R";
    case Joint::slot_centre_Z:
      return "the expansion link cannot be hung from the trunnion P (slot centre Z)";
    case Joint::lever_foot_S:
      return "the union link cs cannot reach the foot S of the combination lever";
    case Joint::die_H:
      return "the radius rod eh cannot reach the die H in the link slot";
    case Joint::valve_G:
      return "the valve position cannot be found (the die never reaches the link slot)";
    case Joint::lift_arm_T:
      return "the lift arm qt cannot reach the line of the radius rod (T)";
    case Joint::none:
      break;
  }
  // Joint::none leaves the switch and gets this general sentence.
  return "the gear cannot be set up";
}

// A connecting rod shorter than the crank pin's height leaves D not finite, and a radius rod
// that cannot reach the slot H.
FaultKind miss_kind(Joint joint) {
  // Meant for joints that missed: valve_G would come out as circles_miss, whereas gave_up reports
  // a failed valve search as root_search.
  return joint == Joint::crosshead_D || joint == Joint::die_H ? FaultKind::not_finite
                                                              : FaultKind::circles_miss;
}

GearFault joint_fault(Joint joint, int crank) {
  return {miss_kind(joint), joint, crank, joint_words(joint)};
}

}  // namespace gear
