#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "data/locodata.h"
#include "export/poses.h"
#include "study/study.h"

namespace {

// Counts what it is given and keeps none of it.
class CountingBuffer : public std::streambuf {
 public:
  long long bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

// Ten lift-arm angles of poses at every crank degree (3610 rows), as CSV or JSON: the gear
// solved and every joint written, the stream itself costing nothing.
void Poses(benchmark::State& state) {
  exports::PosesFormat format =
      state.range(0) == 0 ? exports::PosesFormat::csv : exports::PosesFormat::json;
  study::PosedGear gear(data::defaults());
  std::vector<double> angles{-25, -20, -15, -10, -5, 5, 10, 15, 20, 25};
  CountingBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) exports::write_poses(out, gear, angles, 1, format);
  state.SetItemsProcessed(state.iterations() * 3610);
  state.counters["bytes_per_row"] =
      static_cast<double>(sink.bytes) / static_cast<double>(state.iterations() * 3610);
}
BENCHMARK(Poses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same ten angles' poses kept by the study, on one thread, with nothing written: what a
// front end that draws them pays for the joints.
void StudyKeptPoses(benchmark::State& state) {
  study::Definition definition;
  definition.angles = {-25, -20, -15, -10, -5, 5, 10, 15, 20, 25};
  definition.keep.poses = true;
  for (auto _ : state) benchmark::DoNotOptimize(study::run(definition));
  state.SetItemsProcessed(state.iterations() * 3610);
}
BENCHMARK(StudyKeptPoses)->Unit(benchmark::kMillisecond);

}  // namespace
