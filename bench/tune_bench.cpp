#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "platform/usable_cores.h"
#include "study/study.h"
#include "tune/tune.h"
#include "tune/variant.h"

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

tune::TuneStart default_start() {
  tune::TuneOptions options;
  options.vary = tune::default_varied;
  return tune::prepare_tuning(options, data::defaults());
}

// One variant of the default tuning judged, on one thread: the whole of it, and the study of
// its notches alone. What the first costs beyond the second is the judging besides the
// study (a second, checked solve of every notch where there is one).
void TuneVariant(benchmark::State& state) {
  tune::TuneStart prepared = default_start();
  for (auto _ : state) benchmark::DoNotOptimize(tune::evaluate(prepared.problem, data::defaults()));
}
BENCHMARK(TuneVariant)->Unit(benchmark::kMicrosecond);

void TuneVariantStudyAlone(benchmark::State& state) {
  tune::TuneStart prepared = default_start();
  study::Definition definition = prepared.problem.definition;
  definition.set = data::defaults();
  for (auto _ : state) benchmark::DoNotOptimize(study::run(definition));
}
BENCHMARK(TuneVariantStudyAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
