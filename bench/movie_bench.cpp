#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "diagrams/movie.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/set_up.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"

namespace {

// One frame of the moving picture at lift-arm angle 15, as the run loop makes it: solve the
// gear at the next even crank angle, draw, hold, wipe. The headless host's delay returns at
// once, so the 20 ms hold is not in the figure.
void MovieFrame(benchmark::State& state) {
  const data::locodata record = data::defaults();
  platform::HeadlessHost host("");
  set_host(&host);
  int driver = platform::DETECT, mode = 0;
  platform::initgraph(&driver, &mode, "");
  platform::setbkcolor(7);
  platform::setcolor(1);

  gear::GearSetUp gear = gear::set_up(record, std::nullopt);
  gear::GearState& g = gear.state;
  double maxdie = 0;
  const double mean_valve = gear.mean_valve;
  diagrams::MovieScale scale;
  int crank = 0;
  for (auto _ : state) {
    double xg = calculate(record, g, 1, 15, crank, &maxdie);
    g.valtrav[crank] = xg - mean_valve;
    auto frame = movie(record, g, scale, 1, g.valtrav.data(), xg, crank);
    platform::delay(20);
    wipe_frame(frame);
    crank += 2;
    if (crank == 362) crank = 0;
  }
  platform::closegraph();
  platform::set_host(nullptr);
}
BENCHMARK(MovieFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
