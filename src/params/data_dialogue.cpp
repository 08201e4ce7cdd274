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

namespace params {

namespace {

// Valve type, asked until it is +1 or -1; a value the record's 16 bits cannot hold is
// simply not one of them.
void ask_piston(data::locodata& d) {
  int piston = d.piston;
  input::swapi("piston(+1) or slide(-1) valves", 400, 0, &piston);
  while (piston != 1 && piston != -1) {
    platform::outtext("must be +- 1, try again");
    input::swapi("piston(+1) or slide(-1) valves", 400, 15, &piston);
  }
  d.piston = static_cast<std::int16_t>(piston);
}

bool changed(double before, double after) {
  if (std::isnan(before) && std::isnan(after)) return false;
  return before != after;
}

// The lengths after lap, with the note about ro when the link tail pr was altered.
void ask_rest_of_gear(data::locodata& d) {
  input::swapd("eg", 400, 0, &d.eg);
  input::swapd("es", 400, 0, &d.es);
  const double old_pr = d.pr;
  input::swapd("pr", 400, 0, &d.pr);
  input::swapd("ao", 400, 0, &d.ao);
  input::swapd("d1c", 400, 0, &d.d1c);
  input::swapd("cs", 400, 0, &d.cs);
  input::swapd("expansion link above axle ka", 400, 0, &d.ka);
  input::swapd("weighshaft above axle fa", 400, 0, &d.fa);
  if (changed(old_pr, d.pr))
    platform::outtextxy(0, 0, "You have changed pr, recommend change ro to suit");
  platform::outtextxy(0, 15, "enter zero for computer calculation");
  input::swapd("ro", 400, 30, &d.ro);
}

// Every dimension offered once; a zero lap has the valve events designed instead of the
// rest of the gear asked.
void ask_every_dimension(data::locodata& d, gear::GearState& g) {
  platform::clearviewport();
  ask_piston(d);
  input::swapd("ht of valve above cylinder", 400, 0, &d.yg);
  input::swapd("eh", 400, 0, &d.eh);
  input::swapd("qf", 400, 0, &d.qf);
  input::swapd("qt", 400, 0, &d.qt);
  input::swapd("pk", 400, 0, &d.pk);
  input::swapd("ab", 400, 0, &d.ab);
  input::swapd("db", 400, 0, &d.db);
  input::swapd("d_d1", 400, 0, &d.dd1);
  input::swapd("port width", 400, 0, &d.pw);
  platform::outtextxy(0, 0, "enter zero for computer calculation");
  platform::outtextxy(0, 15, "of rest of gear");
  input::swapd("lap", 400, 30, &d.lap);
  if (d.lap == 0) {
    valve_design(d, g);
    d.ro = 0;  // the setup then works out the eccentric rod for the new proportions
  } else {
    ask_rest_of_gear(d);
  }
}

// Why the values just entered give no gear; they stay as entered for the next pass.
void show_unassembled(const gear::AssemblyCheck& check) {
  platform::clearviewport();
  platform::outtextxy(0, 0, "the gear cannot be assembled with these values:");
  int y = draw_panel_lines(15, check.fault);
  platform::outtextxy(0, y, "the values are kept - any key to change them");
  platform::wait_for_key();
}

// Passes over every dimension until the gear they give can be assembled; then the gear is
// worked out again and the sheet redrawn.
void editing_pass(data::locodata& d, gear::GearSetUp& gear) {
  for (;;) {
    ask_every_dimension(d, gear.state);
    gear::AssemblyCheck check = set_up_assembled_gear(d, gear);
    if (check.assembles()) break;
    show_unassembled(check);
  }
  table(d, gear.state);
}

// Redrawing a text in the background colour removes it.
void erase_text(int px, int py, const char* text) {
  const int color = platform::getcolor();
  platform::setcolor(platform::getbkcolor());
  platform::outtextxy(px, py, text);
  platform::setcolor(color);
}

// A message from (x, y) down, broken at blanks into lines that fit the panel's width (640
// pixels, 8 a character); returns the row below it.
int draw_wrapped(int x, int y, const std::string& text) {
  const std::size_t columns = static_cast<std::size_t>((640 - x) / 8);
  std::size_t start = 0;
  while (text.size() - start > columns) {
    std::size_t end = text.rfind(' ', start + columns);
    if (end == std::string::npos || end <= start) end = start + columns;
    platform::outtextxy(x, y, text.substr(start, end - start).c_str());
    y += 15;
    start = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  platform::outtextxy(x, y, text.substr(start).c_str());
  return y + 15;
}

void offer_save(data::locodata& d) {
  erase_text(50, 170, "Any more changes?");
  platform::outtextxy(50, 170, "do you want to save this new data?");
  if (input::choose("YN") == 'N') return;
  erase_text(50, 170, "do you want to save this new data?");
  platform::outtextxy(50, 170, "enter new title (19 chrs max)");
  input::gtext(19, 350, 170, d.name);
  char filename[8] = "WALDATA";
  std::string why;
  if (!data::append(d, filename, &why)) {
    // The set stays in force for the run loop; the user is told it was not kept.
    platform::clearviewport();
    int y = draw_wrapped(50, 20, why);
    platform::outtextxy(50, y, "the set is not saved - any key to go on");
    platform::wait_for_key();
  }
}

}  // namespace

void data(data::locodata& d, gear::GearSetUp& gear) {
  platform::outtextxy(50, 155, "Any changes?");
  if (input::choose("YN") == 'N') return;
  do {
    editing_pass(d, gear);
    platform::outtextxy(50, 170, "Any more changes?");
  } while (input::choose("YN") == 'Y');
  offer_save(d);
}

}  // namespace params
