#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/web/page_bridge.h"

namespace platform {

namespace {

// A program that keeps asking for a key without ever waiting would hold the browser's only
// thread; after this many asks in a row it is given a moment of sleep, so the page still
// takes the key it is waiting for.
constexpr int asks_before_yield = 200;

class WebHost : public Host {
 public:
  WebHost() : rgba_(Framebuffer::width * Framebuffer::height * 4) {}

  bool styled_console() const override { return true; }

  bool key_waiting() override {
    if (page_key_waiting()) {
      asks_ = 0;
      return true;
    }
    if (++asks_ >= asks_before_yield) {
      asks_ = 0;
      emscripten_sleep(1);
      return page_key_waiting();
    }
    return false;
  }

  int read_key() override {
    std::fflush(stdout);
    asks_ = 0;
    if (graphics_open_) show();
    return page_next_key();
  }

  void wait(unsigned ms) override {
    std::fflush(stdout);
    asks_ = 0;
    // The hold counts from the moment the frame is up.
    if (graphics_open_) show();
    emscripten_sleep(ms);
  }

  bool open_graphics(std::string&) override {
    std::fflush(stdout);
    graphics_open_ = true;
    page_graphics_mode(true);
    return true;
  }

  void close_graphics() override {
    graphics_open_ = false;
    page_graphics_mode(false);
  }

  bool graphics_open() const override { return graphics_open_; }

 private:
  void show() {
    const Framebuffer& screen = graphics_screen();
    std::uint32_t palette[16];
    for (int colour = 0; colour < 16; ++colour) palette[colour] = Framebuffer::rgb(colour);
    std::uint8_t* out = rgba_.data();
    for (int y = 0; y < Framebuffer::height; ++y)
      for (int x = 0; x < Framebuffer::width; ++x) {
        std::uint32_t rgb = palette[screen.colour_at(x, y)];
        *out++ = static_cast<std::uint8_t>(rgb >> 16);
        *out++ = static_cast<std::uint8_t>(rgb >> 8);
        *out++ = static_cast<std::uint8_t>(rgb);
        *out++ = 255;
      }
    page_show_screen(rgba_.data());
  }

  std::vector<std::uint8_t> rgba_;
  bool graphics_open_ = false;
  int asks_ = 0;
};

}  // namespace

std::unique_ptr<Host> make_web_host() { return std::make_unique<WebHost>(); }

}  // namespace platform
