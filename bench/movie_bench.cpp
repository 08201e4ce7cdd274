#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "data/locodata.h"
#include "diagrams/movie.h"
#include "export/svg_motion.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/set_up.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "study/gear_pose.h"

namespace {

// One frame of the moving picture at lift-arm angle 15, as the run loop makes it: solve the
// gear at the next even crank angle, draw, hold, wipe. The headless host's delay returns at
// once, so the 20 ms hold is not in the figure.
void MovieFrame(benchmark::State& state) {
  const data::locodata record = data::defaults();
  platform::HeadlessHost host("");
  platform::set_host(&host);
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
    double xg = gear::calculate(record, g, 1, 15, crank, &maxdie);
    g.valtrav[crank] = xg - mean_valve;
    auto frame = diagrams::movie(record, g, scale, 1, g.valtrav.data(), xg, crank);
    platform::delay(20);
    diagrams::wipe_frame(frame);
    crank += 2;
    if (crank == 362) crank = 0;
  }
  platform::closegraph();
  platform::set_host(nullptr);
}
BENCHMARK(MovieFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Takes every character and keeps none.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The animated SVG of the default set at lift-arm angle 15: 181 frames solved, described and
// written, into a stream that keeps nothing.
void SvgMotion(benchmark::State& state) {
  study::PosedGear gear(data::defaults());
  NullBuffer nothing;
  std::ostream out(&nothing);
  for (auto _ : state) exports::write_svg_motion(out, gear, 15);
}
BENCHMARK(SvgMotion)->Unit(benchmark::kMicrosecond);

}  // namespace
