#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "platform/usable_cores.h"
#include "tune/tune.h"

namespace {

// Tuning the default set over its four default notches with the default options and
// budget, on the number of threads given (0: every core the process may use).
void TuneDefaultSet(benchmark::State& state) {
  tune::TuneOptions options;
  options.vary = tune::default_varied;
  options.jobs =
      state.range(0) == 0 ? platform::usable_cores() : static_cast<unsigned>(state.range(0));
  tune::TuneStart prepared = tune::prepare_tuning(options, data::defaults());
  long variants = 0;
  for (auto _ : state) {
    tune::TuneOutcome outcome = tune::tune(prepared.problem, prepared.start, options);
    variants = outcome.variants;
    benchmark::DoNotOptimize(outcome.tuned);
  }
  state.counters["threads"] = options.jobs;
  state.counters["variants"] = static_cast<double>(variants);
}
BENCHMARK(TuneDefaultSet)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
