#include "app/run_loop.h"

#include <cstdio>
#include <cstdlib>

#include "diagrams/movie.h"
#include "diagrams/oval_diagram.h"
#include "gear/gear.h"
#include "gear/revolution.h"
#include "gear/turn_sense.h"
#include "input/input.h"
#include "params/gear_setup.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace app {

namespace {

constexpr int last_run = 5;
constexpr double quit_angle = 99;
// Each frame of the moving picture is shown for this long before it is wiped.
constexpr unsigned frame_hold_ms = 20;

constexpr const char* angle_prompt = "input lift arm angle +ve forwards, 99 to quit ";
constexpr const char* stop_prompt = "any key to stop";

void oval_diagrams(const data::locodata& d, gear::GearState& g, double mean_valve, double& w,
                   double& maxdie) {
  diagrams::grid(d.lap, d.pw);
  platform::outtextxy(50, 450, angle_prompt);
  int run = 1;
  for (; run <= last_run; ++run) {
    input::gdouble(50, diagrams::events_row_y(run), &w);
    if (w >= quit_angle) break;
    gear::revolution(d, g, run, w, mean_valve, &maxdie);
    diagrams::plot(g.posn_d.data(), g.valtrav.data(), d.ab, d.lap, d.pw);
    diagrams::summary(g.posn_d.data(), g.valtrav.data(), maxdie, d.ab, d.lap, run);
  }
  platform::setcolor(platform::light_grey);
  if (w == quit_angle) platform::outtextxy(50, diagrams::events_row_y(run), "99");
}

// The typed angle is written over in the background colour as "%f" shows it.
void erase_angle_entry(double w) {
  char temp[400];
  std::snprintf(temp, sizeof temp, "%f", w);
  platform::setcolor(platform::light_grey);
  platform::outtextxy(50, 450, angle_prompt);
  platform::outtextxy(500, 450, temp);
  platform::setcolor(platform::blue);
}

// Frames two degrees apart, round and round (0 and 360 both shown) until a key is pressed;
// the key is consumed.
void picture(const data::locodata& d, gear::GearState& g, diagrams::MovieScale& scale, int run,
             double w, double mean_valve, double& maxdie) {
  platform::discard_waiting_keys();
  int step = 2 * gear::turn_sense(w);
  int crank = 0;
  for (;;) {
    platform::outtextxy(50, 465, stop_prompt);
    double xg = gear::calculate(d, g, run, w, crank, &maxdie);
    g.valtrav[std::abs(crank)] = xg - mean_valve;
    diagrams::MovieFrame frame = diagrams::movie(d, g, scale, run, g.valtrav.data(), xg, crank);
    platform::delay(frame_hold_ms);
    diagrams::wipe_frame(frame);
    crank += step;
    if (platform::kbhit()) {
      platform::discard_waiting_keys();
      platform::setcolor(platform::light_grey);
      platform::outtextxy(50, 465, stop_prompt);
      platform::setcolor(platform::blue);
      return;
    }
    if (std::abs(crank) == 362) crank = 0;
  }
}

void moving_picture(const data::locodata& d, gear::GearState& g, double mean_valve, double& w,
                    double& maxdie) {
  diagrams::MovieScale scale;
  for (int run = 1; run <= last_run; ++run) {
    platform::setcolor(platform::blue);
    platform::outtextxy(50, 450, angle_prompt);
    input::gdouble(500, 450, &w);
    erase_angle_entry(w);
    if (w >= quit_angle) break;
    picture(d, g, scale, run, w, mean_valve, maxdie);
  }
  platform::setcolor(platform::light_grey);
}

}  // namespace

void wcore(const data::locodata& d, gear::GearSetUp& gear) {
  double w = 0;
  double maxdie = 0;
  platform::setcolor(platform::blue);
  platform::setbkcolor(platform::light_grey);
  // The mid-gear pass was made with the setup; a solver that gave up in it stops the run
  // here, where the diagrams begin.
  params::mid_gear_stop(gear);
  gear::GearState& g = gear.state;
  const double mean_valve = gear.mean_valve;

  platform::outtextxy(0, 200, "oval diagrams (O) or moving picture (M)");
  int display = input::choose("OM");
  platform::cleardevice();
  if (display == 'O')
    oval_diagrams(d, g, mean_valve, w, maxdie);
  else
    moving_picture(d, g, mean_valve, w, maxdie);

  platform::outtextxy(50, 450, angle_prompt);  // in the background colour: erased
  platform::setcolor(platform::blue);
  platform::outtextxy(50, 450, "any key to quit");
  platform::wait_for_key();
  platform::closegraph();
}

}  // namespace app
