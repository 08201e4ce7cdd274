#include "params/gear_setup.h"

#include <cstdio>

#include "gear/assembly.h"
#include "gear/gear.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace params {

namespace {

constexpr const char* total_swing_line = "to equalise total swing of expansion link     1";
constexpr const char* half_stroke_line = "to equalise swing at half stroke              2";
constexpr const char* proceed_line = "any key to proceed";

// 1 equal total swing, 2 equal swing at half stroke.
int ask_criterion() {
  if (platform::host().graphics_open()) {
    platform::outtext(total_swing_line);
    platform::outtextxy(0, 15, half_stroke_line);
  } else {
    std::printf("%s\n%s\n", total_swing_line, half_stroke_line);
  }
  return input::choose("12") == '1' ? 1 : 2;
}

void show_swing(gear::LinkSwing s) {
  char line[81];
  std::snprintf(line, sizeof line, "front swing=%8.1f     backswing=%8.1f", s.front, s.back);
  if (platform::host().graphics_open()) {
    platform::outtextxy(0, 30, line);
    platform::outtextxy(0, 45, proceed_line);
  } else {
    std::printf("%s\n%s\n", line, proceed_line);
  }
  platform::wait_for_key();
}

// With ro 0 the rod is worked out by `criterion` and the link's swing shown.
void set_up_gear_by(data::locodata& d, gear::GearState& g, int criterion) {
  const bool compute_ro = d.ro == 0;
  if (compute_ro) d.ro = gear::eccentric_rod_length(d, criterion);
  backset(d, g);
  if (compute_ro) show_swing(gear::link_swing(d));
  incline(d, g);
}

}  // namespace

void set_up_gear(data::locodata& d, gear::GearState& g) {
  set_up_gear_by(d, g, d.ro == 0 ? ask_criterion() : 1);
}

gear::AssemblyCheck set_up_assembled_gear(data::locodata& d, gear::GearState& g) {
  const int criterion = d.ro == 0 ? ask_criterion() : 1;
  gear::AssemblyCheck check = gear::check_assembly(d, criterion);
  if (check.assembles()) set_up_gear_by(d, g, criterion);
  return check;
}

}  // namespace params
