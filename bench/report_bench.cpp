#include <benchmark/benchmark.h>

#include <string>

#include "cli/angle_lists.h"
#include "data/locodata.h"
#include "export/formats.h"
#include "platform/usable_cores.h"
#include "study/study.h"

namespace {

// The rows of the CSV table, formatted where each angle is solved, as the program's own
// output does; their text is only counted here.
class CountedCsv : public study::Sink {
 public:
  void setup(const data::locodata& set, const study::SetupFigures& setup) override {
    bytes += exports::format_head(exports::ReportFormat::csv, set, setup).size();
  }
  std::string row_text(const study::AngleReport& angle, std::size_t index) const override {
    return exports::format_row(exports::ReportFormat::csv, angle, index);
  }
  void notch(const study::Notch&, const std::string& text) override { bytes += text.size(); }
  std::size_t bytes = 0;
};

// The batch report's sweep of 9001 lift-arm angles for the default set, as CSV
// (--sweep -45:45:0.01 --format csv), on the given number of threads (0: every core the
// process may use).
void ReportSweep(benchmark::State& state) {
  study::Definition definition;
  definition.set = data::defaults();
  definition.angles = cli::sweep_angles("-45:45:0.01");
  definition.jobs =
      state.range(0) == 0 ? platform::usable_cores() : static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    CountedCsv csv;
    study::run(definition, csv);
    benchmark::DoNotOptimize(csv.bytes);
  }
  state.counters["angles"] = static_cast<double>(definition.angles.size());
  state.counters["threads"] = definition.jobs;
}
BENCHMARK(ReportSweep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
