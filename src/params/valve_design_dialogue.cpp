#include "params/valve_design_dialogue.h"

#include <cstdio>
#include <string>

#include "gear/assembly.h"
#include "gear/valve_design_formulas.h"
#include "input/input.h"
#include "params/panel_lines.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace params {

namespace {

// The requirements, one at a time on the top line of the lower panel; each entry clears
// the panel when it ends. Port opening, cut-off and lead fix the lap.
void ask_lap_requirements(gear::ValveRequirements& r) {
  input::swapd("Maximum port opening in full gear", 400, 0, &r.W);
  input::swapd("Percentage cut-off in full gear", 400, 0, &r.co);
  input::swapd("Required lead ", 400, 0, &r.lead);
}

void ask_proportion_requirements(gear::ValveRequirements& r) {
  platform::outtext("enter zero for computer calculation");
  input::swapd("eg", 400, 15, &r.eg);
  input::swapd("Total angle of swing of exp. link (40-50deg)", 500, 0, &r.be);
}

// What cannot be met (and, for a proposal, which joint cannot be reached), then a key;
// the panel is left clear for the questions again.
void show_refusal(const char* why, const std::string& detail = "") {
  char line[81];
  std::snprintf(line, sizeof line, "cannot design the gear: %s", why);
  platform::clearviewport();
  platform::outtextxy(0, 0, line);
  int y = detail.empty() ? 15 : draw_panel_lines(15, detail);
  platform::outtextxy(0, y, "any key to enter the requirements again");
  platform::wait_for_key();
  platform::clearviewport();
}

// A proposal leaves ro to be worked out after it, by the criterion still to be chosen: it
// is refused only when neither criterion gives a gear that assembles.
gear::AssemblyCheck proposal_assembly(const data::locodata& d,
                                      const gear::ValveProposal& proposal) {
  data::locodata proposed = d;
  gear::apply_valve_proposal(proposal, proposed);
  proposed.ro = 0;
  gear::AssemblyCheck check = gear::check_assembly(proposed, gear::RoCriterion::total);
  if (check.assembles()) return check;
  if (gear::check_assembly(proposed, gear::RoCriterion::half).assembles()) return {};
  return check;
}

}  // namespace

void valve_design(data::locodata& d, gear::GearState& g) {
  gear::ValveRequirements r;
  r.W = d.ab / 8;
  r.co = 75;
  r.be = 45;
  r.eg = d.eg;
  for (;;) {
    r.lead = g.lead;
    ask_lap_requirements(r);
    g.lead = r.lead;
    // Requirements that give no lap are refused at once, before the lever and link are asked.
    if (const char* fault = gear::lap_fault(r)) {
      show_refusal(fault);
      continue;
    }
    ask_proportion_requirements(r);
    gear::ValveDesignResult result = gear::propose_valve_gear(r, d);
    if (result.failed()) {
      show_refusal(result.refusal);
      continue;
    }
    gear::AssemblyCheck check = proposal_assembly(d, result.proposal);
    if (!check.assembles()) {
      show_refusal("the proposed gear cannot be assembled:", check.fault);
      continue;
    }
    gear::apply_valve_proposal(result.proposal, d);
    return;
  }
}

}  // namespace params
