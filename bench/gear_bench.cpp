#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/set_up.h"
#include "study/study.h"

namespace {

// The default set, set up and with its mid-gear reference pass made, as the run loop has it.
struct DefaultGear {
  data::locodata record = data::defaults();
  gear::GearState g = gear::set_up(record, std::nullopt).state;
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

// The setup of a loaded set in one call: return crank and link, mid gear, the mid-gear pass
// and the link's swing over a revolution.
void GearSetup(benchmark::State& state) {
  const data::locodata record = data::defaults();
  for (auto _ : state) benchmark::DoNotOptimize(gear::set_up(record, std::nullopt));
}
BENCHMARK(GearSetup)->Unit(benchmark::kMicrosecond);

// A tuner's variant: the study of the default set over the tuner's four default notches,
// which gives its figures and its faults in one pass.
void TunerVariantReport(benchmark::State& state) {
  study::Definition definition;
  definition.set = data::defaults();
  definition.angles = {25, 15, -15, -25};
  definition.full_gear = false;  // as the tuner asks it
  for (auto _ : state) benchmark::DoNotOptimize(study::run(definition));
}
BENCHMARK(TunerVariantReport)->Unit(benchmark::kMicrosecond);

}  // namespace
