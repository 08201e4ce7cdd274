#include <benchmark/benchmark.h>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/sdl_window.h"
#include "platform/framebuffer.h"

// Presenting one frame in the desktop window, run under a display (Xvfb gives one:
//   Xvfb :91 -screen 0 1280x1024x24 & DISPLAY=:91 build/bench/walschaerts-bench
//     --benchmark_filter=Present). The program's window writes the frame scaled into the
// window's surface; for comparison the same frame through SDL's software renderer, which
// copies a 640 x 480 texture scaled by a whole number, at 2x and at 1x.

namespace {

platform::Framebuffer test_frame() {
  platform::Framebuffer frame;
  frame.set_background(7);
  for (int y = 0; y < platform::Framebuffer::height; ++y)
    for (int x = 0; x < platform::Framebuffer::width; ++x)
      if ((x * 7 + y * 3) % 11 == 0) frame.set(x, y, (x + y) % 16);
  return frame;
}

bool has_display(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("no display: run under Xvfb with DISPLAY set");
  return false;
}

// The program's own window, at the scale it picks for the display (2 on 1280 x 1024).
void PresentWindowSurface(benchmark::State& state) {
  if (!has_display(state)) return;
  platform::SdlWindow window;
  std::string why;
  if (!window.open(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  platform::Framebuffer frame = test_frame();
  for (auto _ : state) window.show(frame);
}
BENCHMARK(PresentWindowSurface)->Unit(benchmark::kMicrosecond)->UseRealTime();

// SDL's software renderer: the frame into a 640 x 480 texture, copied scaled to the window.
void PresentSoftwareRenderer(benchmark::State& state) {
  if (!has_display(state)) return;
  const int scale = static_cast<int>(state.range(0));
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640 * scale, 480 * scale, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                  : nullptr;
  if (texture) {
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    platform::Framebuffer frame = test_frame();
    std::vector<std::uint32_t> pixels(640 * 480);
    for (auto _ : state) {
      std::size_t at = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          pixels[at++] = 0xff000000u | platform::Framebuffer::rgb(frame.colour_at(x, y));
      SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
  } else {
    state.SkipWithError(SDL_GetError());
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(PresentSoftwareRenderer)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
