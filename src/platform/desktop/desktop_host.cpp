#include "platform/desktop/desktop_host.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/desktop/sdl_window.h"
#include "platform/desktop/terminal.h"
#include "platform/desktop/terminal_input.h"
#include "platform/graphics.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

class DesktopHost : public Host {
 public:
  DesktopHost() : terminal_(terminal_take_over()), styled_(isatty(STDOUT_FILENO) != 0) {}
  ~DesktopHost() override {
    window_.close();
    std::fflush(stdout);
    terminal_restore();
  }

  bool styled_console() const override { return styled_; }

  bool key_waiting() override {
    if (!window_.is_open()) return terminal_.key_waiting();
    // Never shows the screen: the moving picture asks between wiping and drawing.
    window_.pump();
    return window_.has_key();
  }

  int read_key() override {
    if (!window_.is_open()) return terminal_.read_key();
    window_.show(graphics_screen());
    while (!window_.has_key()) window_.wait_for_event(250);
    return window_.take_key();
  }

  void wait(unsigned ms) override {
    if (!window_.is_open()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    window_.show(graphics_screen());
    // The hold counts from the moment the frame is up; events keep flowing meanwhile so a
    // closed window is noticed at once.
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    window_.pump();
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
      window_.wait_for_event(static_cast<int>(left < 1 ? 1 : left > 250 ? 250 : left));
    }
  }

  // The terminal says where the keys go now, on a line of its own: its last prompt (such
  // as "any key to continue") is no longer waiting.
  bool open_graphics(std::string& why) override {
    std::fflush(stdout);
    if (!window_.open(why)) return false;
    std::printf("\nthe graphics window has the keyboard");
    std::fflush(stdout);
    return true;
  }
  // Keys typed into the terminal while the window had the keyboard were not meant for
  // whatever the terminal asks next.
  void close_graphics() override {
    window_.close();
    terminal_.discard_typed_ahead();
  }
  bool graphics_open() const override { return window_.is_open(); }

 private:
  TerminalInput terminal_;
  bool styled_;
  SdlWindow window_;
};

}  // namespace

std::unique_ptr<Host> make_desktop_host() { return std::make_unique<DesktopHost>(); }

}  // namespace platform
