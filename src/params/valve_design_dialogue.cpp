#include "params/valve_design_dialogue.h"

#include <cstdio>

#include "gear/valve_design_formulas.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

// The requirements, one at a time on the top line of the lower panel; each entry clears
// the panel when it ends. Port opening, cut-off and lead fix the lap.
void ask_lap_requirements(ValveRequirements& r) {
  swapd("Maximum port opening in full gear", 400, 0, &r.W);
  swapd("Percentage cut-off in full gear", 400, 0, &r.co);
  swapd("Required lead ", 400, 0, &r.lead);
}

void ask_proportion_requirements(ValveRequirements& r) {
  outtext("enter zero for computer calculation");
  swapd("eg", 400, 15, &r.eg);
  swapd("Total angle of swing of exp. link (40-50deg)", 500, 0, &r.be);
}

// What cannot be met, then a key; the panel is left clear for the questions again.
void show_refusal(const char* why) {
  char line[81];
  std::snprintf(line, sizeof line, "cannot design the gear: %s", why);
  clearviewport();
  outtextxy(0, 0, line);
  outtextxy(0, 15, "any key to enter the requirements again");
  wait_for_key();
  clearviewport();
}

}  // namespace

void valve_design(locodata& d, GearState& g) {
  ValveRequirements r;
  r.W = d.ab / 8;
  r.co = 75;
  r.be = 45;
  r.eg = d.eg;
  for (;;) {
    r.lead = g.lead;
    ask_lap_requirements(r);
    g.lead = r.lead;
    // Requirements that give no lap are refused at once, before the lever and link are asked.
    if (const char* fault = lap_fault(r)) {
      show_refusal(fault);
      continue;
    }
    ask_proportion_requirements(r);
    ValveDesignResult result = propose_valve_gear(r, d);
    if (!result.failed()) {
      apply_valve_proposal(result.proposal, d);
      return;
    }
    show_refusal(result.refusal);
  }
}
