#include "platform/desktop/sdl_window.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/window_keys.h"
#include "platform/framebuffer.h"
#include "platform/program_stop.h"

namespace platform {

namespace {

constexpr const char* title = "Zedavazovo valve gear";

// The largest whole-number scale at which 640 x 480 fits the usable part of the display.
int fitting_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = std::min(usable.w / Framebuffer::width, usable.h / Framebuffer::height);
  return std::max(scale, 1);
}

// SDL falls back to a window nobody can see when there is no display; unless the user
// asked for such a driver by name, that is no display at all.
constexpr const char* no_display =
    "no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)";

// With neither an X nor a Wayland display named there is nothing to try (and the drivers'
// probing would only print its own complaints).
bool no_display_named() {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  return !named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY");
}

bool invisible_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::getenv("SDL_VIDEODRIVER")) return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::string failure(const char* what) {
  std::string why = what;
  const char* detail = SDL_GetError();
  if (detail && *detail) why += std::string(": ") + detail;
  return why;
}

}  // namespace

bool SdlWindow::open(std::string& why) {
  if (is_open()) return true;
  SDL_SetMainReady();
  // Our own handlers restore the terminal on Ctrl-C; SDL must not replace them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FORCE_RAISEWINDOW, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (no_display_named()) {
    why = no_display;
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = failure("cannot start the display");
    return false;
  }
  if (invisible_driver()) {
    SDL_Quit();
    why = no_display;
    return false;
  }
  int scale = fitting_scale();
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             Framebuffer::width * scale, Framebuffer::height * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window_) {
    why = failure("cannot open the window");
    close();
    return false;
  }
  // The frame is written scaled straight into the window's own surface: no renderer, no
  // GPU driver (which would multiply the program's memory), and one pass over the pixels.
  if (!SDL_GetWindowSurface(window_)) {
    why = failure("cannot draw in the window");
    close();
    return false;
  }
  frame_.assign(static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height, 0);
  shown_ = false;
  keys_.clear();
  SDL_StartTextInput();
  SDL_RaiseWindow(window_);
  return true;
}

void SdlWindow::close() {
  bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (started) SDL_StopTextInput();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  keys_.clear();
  shown_ = false;
  if (started) SDL_Quit();
}

void SdlWindow::show(const Framebuffer& screen) {
  if (!is_open()) return;
  std::size_t at = 0;
  for (int y = 0; y < Framebuffer::height; ++y)
    for (int x = 0; x < Framebuffer::width; ++x)
      frame_[at++] = static_cast<std::uint8_t>(screen.colour_at(x, y));
  shown_ = true;
  present();
}

// The frame at the largest whole-number scale that fits the window, centred, with black
// around it (and all black before the first frame). A window smaller than the screen shows
// its middle.
void SdlWindow::present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a resize replaces the surface
  if (!surface) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::uint32_t colours[16];
  for (int colour = 0; colour < 16; ++colour) {
    std::uint32_t rgb = Framebuffer::rgb(colour);
    colours[colour] =
        SDL_MapRGB(surface->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
  }
  const std::uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
  const int w = surface->w, h = surface->h;
  const int scale = std::max(1, std::min(w / Framebuffer::width, h / Framebuffer::height));
  const int ox = (w - Framebuffer::width * scale) / 2, oy = (h - Framebuffer::height * scale) / 2;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  const int bytes = surface->format->BytesPerPixel;
  auto put = [&](std::uint8_t* at, std::uint32_t value) {
    if (bytes == 4)
      std::memcpy(at, &value, 4);
    else if (bytes == 2) {
      std::uint16_t v = static_cast<std::uint16_t>(value);
      std::memcpy(at, &v, 2);
    } else
      std::memcpy(at, &value, static_cast<std::size_t>(bytes));  // 3 bytes, little-endian
  };
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    int iy = y - oy;
    if (!shown_ || iy < 0 || iy >= Framebuffer::height * scale) {
      for (int x = 0; x < w; ++x) put(row + x * bytes, black);
      continue;
    }
    // A row of the frame is written once; its copies below it are taken whole.
    if (iy % scale != 0 && y > 0) {
      std::memcpy(row, row - surface->pitch, static_cast<std::size_t>(w) * bytes);
      continue;
    }
    const std::uint8_t* source =
        frame_.data() + static_cast<std::size_t>(iy / scale) * Framebuffer::width;
    if (bytes == 4 && ox >= 0) {
      auto* out = reinterpret_cast<std::uint32_t*>(row);
      int x = 0;
      for (; x < ox; ++x) out[x] = black;
      for (int sx = 0; sx < Framebuffer::width; ++sx) {
        std::uint32_t c = colours[source[sx]];
        for (int k = 0; k < scale; ++k) out[x++] = c;
      }
      for (; x < w; ++x) out[x] = black;
      continue;
    }
    for (int x = 0; x < w; ++x) {
      int ix = x - ox;
      bool inside = ix >= 0 && ix < Framebuffer::width * scale;
      put(row + x * bytes, inside ? colours[source[ix / scale]] : black);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

void SdlWindow::handle(const SDL_Event& event) {
  std::vector<int> codes;
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramStop{1, "the window was closed"};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw ProgramStop{1, "the window was closed"};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          present();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      window_key_codes(event.key.keysym.sym, event.key.keysym.mod, codes);
      break;
    case SDL_TEXTINPUT:
      window_text_codes(event.text.text, codes);
      break;
    default:
      break;
  }
  keys_.insert(keys_.end(), codes.begin(), codes.end());
}

void SdlWindow::pump() {
  if (!is_open()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

// Polled rather than a blocking SDL wait: while it blocks, SDL wakes itself by sending a
// message to the window over a second display connection, and one still on its way when
// the window is destroyed is refused by the X server, whose error ends the program (with
// its results unwritten). Polling sends nothing; a 10 ms sleep between looks
// keeps it idle.
void SdlWindow::wait_for_event(int ms) {
  if (!is_open()) return;
  constexpr Uint32 look_every_ms = 10;
  const Uint32 start = SDL_GetTicks();
  const Uint32 limit = static_cast<Uint32>(std::max(ms, 0));
  SDL_Event event;
  while (!SDL_PollEvent(&event)) {
    Uint32 waited = SDL_GetTicks() - start;
    if (waited >= limit) return;
    SDL_Delay(std::min(look_every_ms, limit - waited));
  }
  handle(event);
  pump();
}

int SdlWindow::take_key() {
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

}  // namespace platform
