#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_state.h"

namespace {

// The default set, set up and with its mid-gear reference pass made, as the run loop has it.
struct DefaultGear {
  locodata record{};
  GearState g;
  DefaultGear() {
    x = &record;
    defaults();
    backset(g);
    incline(g);
    double maxdie;
    calculate(g, 0, 0, 0, &maxdie);
    calculate(g, 0, 0, 180, &maxdie);
  }
};

// One diagram revolution: crank 0 to 360 at lift-arm angle 15.
void GearRevolution(benchmark::State& state) {
  DefaultGear gear;
  for (auto _ : state) {
    double maxdie = 0, sum = 0;
    for (int crank = 0; crank <= 360; ++crank) sum += calculate(gear.g, 1, 15, crank, &maxdie);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(maxdie);
  }
}
BENCHMARK(GearRevolution)->Unit(benchmark::kMicrosecond);

// The setup of a loaded set: return crank and link, then mid gear.
void GearSetup(benchmark::State& state) {
  DefaultGear gear;
  for (auto _ : state) {
    backset(gear.g);
    incline(gear.g);
    benchmark::DoNotOptimize(gear.g.wmid);
  }
}
BENCHMARK(GearSetup)->Unit(benchmark::kMicrosecond);

}  // namespace
