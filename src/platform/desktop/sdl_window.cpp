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
constexpr const char* no_display = "no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)";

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
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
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
  // A 640 x 480 screen scaled by a whole number is a cheap blit: the software renderer
  // does it without loading a GPU driver, which would multiply the program's memory.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 Framebuffer::width, Framebuffer::height);
  }
  if (!renderer_ || !texture_) {
    why = failure("cannot draw in the window");
    close();
    return false;
  }
  // Whole-number scaling with the aspect kept, letterboxed in black when resized.
  SDL_RenderSetLogicalSize(renderer_, Framebuffer::width, Framebuffer::height);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  pixels_.assign(static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height, 0);
  shown_ = false;
  keys_.clear();
  SDL_StartTextInput();
  SDL_RaiseWindow(window_);
  return true;
}

void SdlWindow::close() {
  bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (started) SDL_StopTextInput();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  keys_.clear();
  shown_ = false;
  if (started) SDL_Quit();
}

void SdlWindow::show(const Framebuffer& screen) {
  if (!is_open()) return;
  std::uint32_t palette[16];
  for (int colour = 0; colour < 16; ++colour) palette[colour] = 0xff000000u | Framebuffer::rgb(colour);
  std::size_t at = 0;
  for (int y = 0; y < Framebuffer::height; ++y) {
    for (int x = 0; x < Framebuffer::width; ++x) pixels_[at++] = palette[screen.colour_at(x, y)];
  }
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), Framebuffer::width * 4);
  shown_ = true;
  present();
}

void SdlWindow::present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::handle(const SDL_Event& event) {
  std::vector<int> codes;
  switch (event.type) {
    case SDL_QUIT: throw ProgramStop{1, "the window was closed"};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw ProgramStop{1, "the window was closed"};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: present(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: window_key_codes(event.key.keysym.sym, event.key.keysym.mod, codes); break;
    case SDL_TEXTINPUT: window_text_codes(event.text.text, codes); break;
    default: break;
  }
  keys_.insert(keys_.end(), codes.begin(), codes.end());
}

void SdlWindow::pump() {
  if (!is_open()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

void SdlWindow::wait_for_event(int ms) {
  if (!is_open()) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(ms, 0))) handle(event);
  pump();
}

int SdlWindow::take_key() {
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

}  // namespace platform
