#include <cmath>
#include <cstdint>
#include <string>

#include "data/datafile.h"
#include "data/locodata.h"
#include "input/input.h"
#include "params/gear_setup.h"
#include "params/panel_lines.h"
#include "params/params.h"
#include "params/valve_design_dialogue.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

// Valve type, asked until it is +1 or -1; a value the record's 16 bits cannot hold is
// simply not one of them.
void ask_piston(locodata& d) {
  int piston = d.piston;
  swapi("piston(+1) or slide(-1) valves", 400, 0, &piston);
  while (piston != 1 && piston != -1) {
    outtext("must be +- 1, try again");
    swapi("piston(+1) or slide(-1) valves", 400, 15, &piston);
  }
  d.piston = static_cast<std::int16_t>(piston);
}

bool changed(double before, double after) {
  if (std::isnan(before) && std::isnan(after)) return false;
  return before != after;
}

// The lengths after lap, with the note about ro when the link tail pr was altered.
void ask_rest_of_gear(locodata& d) {
  swapd("eg", 400, 0, &d.eg);
  swapd("es", 400, 0, &d.es);
  const double old_pr = d.pr;
  swapd("pr", 400, 0, &d.pr);
  swapd("ao", 400, 0, &d.ao);
  swapd("d1c", 400, 0, &d.d1c);
  swapd("cs", 400, 0, &d.cs);
  swapd("expansion link above axle ka", 400, 0, &d.ka);
  swapd("weighshaft above axle fa", 400, 0, &d.fa);
  if (changed(old_pr, d.pr)) outtextxy(0, 0, "You have changed pr, recommend change ro to suit");
  outtextxy(0, 15, "enter zero for computer calculation");
  swapd("ro", 400, 30, &d.ro);
}

// Every dimension offered once; a zero lap has the valve events designed instead of the
// rest of the gear asked.
void ask_every_dimension(locodata& d, GearState& g) {
  clearviewport();
  ask_piston(d);
  swapd("ht of valve above cylinder", 400, 0, &d.yg);
  swapd("eh", 400, 0, &d.eh);
  swapd("qf", 400, 0, &d.qf);
  swapd("qt", 400, 0, &d.qt);
  swapd("pk", 400, 0, &d.pk);
  swapd("ab", 400, 0, &d.ab);
  swapd("db", 400, 0, &d.db);
  swapd("d_d1", 400, 0, &d.dd1);
  swapd("port width", 400, 0, &d.pw);
  outtextxy(0, 0, "enter zero for computer calculation");
  outtextxy(0, 15, "of rest of gear");
  swapd("lap", 400, 30, &d.lap);
  if (d.lap == 0) {
    valve_design(d, g);
    d.ro = 0;  // the setup then works out the eccentric rod for the new proportions
  } else {
    ask_rest_of_gear(d);
  }
}

// Why the values just entered give no gear; they stay as entered for the next pass.
void show_unassembled(const AssemblyCheck& check) {
  clearviewport();
  outtextxy(0, 0, "the gear cannot be assembled with these values:");
  int y = draw_panel_lines(15, check.fault);
  outtextxy(0, y, "the values are kept - any key to change them");
  wait_for_key();
}

// Passes over every dimension until the gear they give can be assembled; then the gear is
// worked out again and the sheet redrawn.
void editing_pass(locodata& d, GearState& g) {
  for (;;) {
    ask_every_dimension(d, g);
    AssemblyCheck check = set_up_assembled_gear(d, g);
    if (check.assembles()) break;
    show_unassembled(check);
  }
  table(d, g);
}

// Redrawing a text in the background colour removes it.
void erase_text(int px, int py, const char* text) {
  const int color = getcolor();
  setcolor(getbkcolor());
  outtextxy(px, py, text);
  setcolor(color);
}

void offer_save(locodata& d) {
  erase_text(50, 170, "Any more changes?");
  outtextxy(50, 170, "do you want to save this new data?");
  if (choose("YN") == 'N') return;
  erase_text(50, 170, "do you want to save this new data?");
  outtextxy(50, 170, "enter new title (19 chrs max)");
  gtext(19, 350, 170, d.name);
  char filename[8] = "WALDATA";
  std::string why;
  if (!append(d, filename, &why)) {
    // The set stays in force for the run loop; the user is told it was not kept.
    clearviewport();
    outtextxy(50, 20, why.c_str());
    outtextxy(50, 35, "the set is not saved - any key to go on");
    wait_for_key();
  }
}

}  // namespace

void data(locodata& d, GearState& g) {
  outtextxy(50, 155, "Any changes?");
  if (choose("YN") == 'N') return;
  do {
    editing_pass(d, g);
    outtextxy(50, 170, "Any more changes?");
  } while (choose("YN") == 'Y');
  offer_save(d);
}
