/*
 * Times lines, a circle, an arc and text drawn into the shared graphics screen. Each benchmark
 * resets the drawing state once, untimed, then repeats the same drawing over its own earlier
 * pixels.
 */
#include <benchmark/benchmark.h>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/pixel.h"

// A line to a point far off the screen costs no more than one across it.
static void BM_LineAcrossTheScreen(benchmark::State& state) {
  platform::graphdefaults();
  for (auto _ : state) {
    platform::line(0, 17, 639, 462);
    benchmark::DoNotOptimize(platform::graphics_screen());
  }
}
BENCHMARK(BM_LineAcrossTheScreen);

static void BM_LineToAFarPoint(benchmark::State& state) {
  platform::graphdefaults();
  for (auto _ : state) {
    // Both coordinates exceed a 32-bit int, so a plain cast would be undefined; the conversion is
    // timed too.
    platform::line(0, 17, platform::to_pixel(1e12), platform::to_pixel(3e11));
    benchmark::DoNotOptimize(platform::graphics_screen());
  }
}
BENCHMARK(BM_LineToAFarPoint);

static void BM_HugeCircleThroughTheScreen(benchmark::State& state) {
  platform::graphdefaults();
  for (auto _ : state) {
    // The top is at row 240 + 2^27 - 2^27 = 240, so the curve crosses mid-screen almost flat.
    platform::circle(320, 240 + (1 << 27), 1 << 27);
    benchmark::DoNotOptimize(platform::graphics_screen());
  }
}
BENCHMARK(BM_HugeCircleThroughTheScreen);

static void BM_ArcAndTextLine(benchmark::State& state) {
  platform::graphdefaults();
  for (auto _ : state) {
    platform::arc(320, 240, 300, 60, 150);
    platform::outtextxy(8, 8, "lead   0.125  cut-off  75.0 %  port opening  1.250");
    benchmark::DoNotOptimize(platform::graphics_screen());
  }
}
BENCHMARK(BM_ArcAndTextLine);
