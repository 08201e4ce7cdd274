#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_state.h"

namespace {

// The default set, set up and with its mid-gear reference pass made, as the run loop has it.
struct DefaultGear {
  data::locodata record = data::defaults();
  gear::GearState g;
  DefaultGear() {
    backset(record, g);
    incline(record, g);
    double maxdie;
    calculate(record, g, 0, 0, 0, &maxdie);
    calculate(record, g, 0, 0, 180, &maxdie);
  }
};

// One diagram revolution: crank 0 to 360 at lift-arm angle 15.
void GearRevolution(benchmark::State& state) {
  DefaultGear gear;
  for (auto _ : state) {
    double maxdie = 0, sum = 0;
    for (int crank = 0; crank <= 360; ++crank)
      sum += calculate(gear.record, gear.g, 1, 15, crank, &maxdie);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(maxdie);
  }
}
BENCHMARK(GearRevolution)->Unit(benchmark::kMicrosecond);

// The setup of a loaded set: return crank and link, then mid gear.
void GearSetup(benchmark::State& state) {
  DefaultGear gear;
  for (auto _ : state) {
    backset(gear.record, gear.g);
    incline(gear.record, gear.g);
    benchmark::DoNotOptimize(gear.g.wmid);
  }
}
BENCHMARK(GearSetup)->Unit(benchmark::kMicrosecond);

}  // namespace
