#include <benchmark/benchmark.h>

#include "data/locodata.h"
#include "report/formats.h"
#include "report/report_builder.h"

namespace {

// The batch report's sweep of 9001 lift-arm angles for the default set, as CSV: one gear
// revolution and its events per angle.
void ReportSweep(benchmark::State& state) {
  const data::locodata set = data::defaults();
  report::ReportOptions options;
  options.angles = report::sweep_angles("-45:45:0.01");
  for (auto _ : state) {
    report::Report report = report::build_report(set, options, false);
    std::string csv = report::format_report(report::ReportFormat::csv, report);
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["angles"] = static_cast<double>(options.angles.size());
}
BENCHMARK(ReportSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
