/*
 * Wraps gear::set_up in the questions and displays of the dialogue, on the graphics screen or the
 * text console, whichever is in use. The criterion is asked before the calculation, and ro goes
 * back into the caller's set only once the result is accepted. Failures leave by exception or as a
 * returned fault, depending on the entry used.
 */
#include "params/gear_setup.h"

#include <cstdio>
#include <optional>

#include "gear/assembly.h"
#include "gear/gear.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace params {

namespace {

// The digits closing these two lines are the keys ask_criterion accepts, so they must change
// together.
constexpr const char* total_swing_line = "to equalise total swing of expansion link     1";
constexpr const char* half_stroke_line = "to equalise swing at half stroke              2";
constexpr const char* proceed_line = "any key to proceed";

gear::RoCriterion ask_criterion() {
  if (platform::host().graphics_open()) {
    platform::outtext(total_swing_line);
    platform::outtextxy(0, 15, half_stroke_line);
  } else {
    std::printf("%s\n%s\n", total_swing_line, half_stroke_line);
  }
  return input::choose("12") == '1' ? gear::RoCriterion::total : gear::RoCriterion::half;
}

void show_swing(gear::LinkSwing s) {
  char line[81];
  std::snprintf(line, sizeof line, "front swing=%8.1f     backswing=%8.1f", s.front, s.back);
  if (platform::host().graphics_open()) {
    // Rows 30 and 45 keep clear of the question's second line at row 15.
    platform::outtextxy(0, 30, line);
    platform::outtextxy(0, 45, proceed_line);
  } else {
    std::printf("%s\n%s\n", line, proceed_line);
  }
  platform::wait_for_key();
}

std::optional<gear::RoCriterion> criterion_for(const data::locodata& d) {
  // Only an ro of exactly 0 brings up the question.
  if (d.ro == 0) return ask_criterion();
  return std::nullopt;
}

// The swing between the rod's length and the rest, as the setup has always shown it: the
// swing measured from the link's mid position by the rod worked out.
void show_computed_rod(const gear::GearSetUp& gear) {
  if (gear.ro_computed) show_swing(gear::link_swing(gear.set));
}

}  // namespace

gear::GearSetUp set_up_gear(data::locodata& d) {
  gear::GearSetUp gear = gear::set_up(d, criterion_for(d));
  // Relies on the order of the SetUpStep enumerators, and throws before `d.ro` is written.
  if (gear.stop && gear.stop->step < gear::SetUpStep::mid_gear) throw gear.stop->error();
  d.ro = gear.set.ro;
  show_computed_rod(gear);
  return gear;
}

gear::AssemblyCheck set_up_assembled_gear(data::locodata& d, gear::GearSetUp& gear) {
  // Worked out apart from `gear`, so a fault can return with the old setup untouched.
  gear::GearSetUp next = gear::set_up(d, criterion_for(d));
  if (std::optional<gear::GearFault> fault = gear::assembly_fault(next))
    return {gear::fault_text(*fault)};
  show_computed_rod(next);
  d.ro = next.set.ro;
  // Must come before the assignment below, which would otherwise overwrite the lead.
  next.state.lead = gear.state.lead;
  gear = next;
  return {};
}

void mid_gear_stop(const gear::GearSetUp& gear) {
  if (gear.stop && gear.stop->step == gear::SetUpStep::mid_gear) throw gear.stop->error();
}

}  // namespace params
