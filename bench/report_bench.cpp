#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "report/formats.h"
#include "report/report_builder.h"

namespace {

// The batch report's sweep of 9001 lift-arm angles for the default set, as CSV: one gear
// revolution and its events per angle.
void ReportSweep(benchmark::State& state) {
  const locodata set = defaults();
  ReportOptions options;
  options.angles = sweep_angles("-45:45:0.01");
  for (auto _ : state) {
    Report report = build_report(set, options, false);
    std::string csv = format_report(ReportFormat::csv, report);
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["angles"] = static_cast<double>(options.angles.size());
}
BENCHMARK(ReportSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
