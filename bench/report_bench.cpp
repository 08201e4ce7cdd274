#include <benchmark/benchmark.h>

#include <string>

#include "data/locodata.h"
#include "platform/usable_cores.h"
#include "report/formats.h"
#include "report/report_builder.h"

namespace {

// The rows of the CSV table, formatted where each angle is solved, as the program's own
// output does; their text is only counted here.
class CountedCsv : public report::ReportSink {
 public:
  void setup(const data::locodata& set, const report::SetupFigures& setup) override {
    bytes += report::format_head(report::ReportFormat::csv, set, setup).size();
  }
  std::string row_text(const report::AngleReport& angle, std::size_t index) const override {
    return report::format_row(report::ReportFormat::csv, angle, index);
  }
  void angle(const report::AngleReport&, const report::Revolution&,
             const std::string& text) override {
    bytes += text.size();
  }
  std::size_t bytes = 0;
};

// The batch report's sweep of 9001 lift-arm angles for the default set, as CSV
// (--sweep -45:45:0.01 --format csv), on the given number of threads (0: every core the
// process may use).
void ReportSweep(benchmark::State& state) {
  const data::locodata set = data::defaults();
  report::ReportOptions options;
  options.angles = report::sweep_angles("-45:45:0.01");
  options.jobs =
      state.range(0) == 0 ? platform::usable_cores() : static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    CountedCsv csv;
    report::build_report(set, options, csv);
    benchmark::DoNotOptimize(csv.bytes);
  }
  state.counters["angles"] = static_cast<double>(options.angles.size());
  state.counters["threads"] = options.jobs;
}
BENCHMARK(ReportSweep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
