#pragma once
#include <string>

namespace platform {

class Framebuffer;

// What the program runs on: the desktop (terminal and SDL window) or a headless run
// (key script and in-memory screen). The console and graphics layers reach the keyboard,
// the display and the clock only through the current host.
class Host {
 public:
  virtual ~Host() = default;

  // True when console output may carry ANSI colour and clearing sequences.
  virtual bool styled_console() const = 0;

  // kbhit: is a key waiting? Never blocks.
  virtual bool key_waiting() = 0;
  // getch: waits for a key and returns its code (a special key gives 0, then its PC scan
  // code: platform::scan in platform/desktop/terminal_keys.h). In graphics mode the screen
  // is shown before waiting.
  // Throws ProgramStop when no key can ever come (input ended, window closed, script ran out).
  virtual int read_key() = 0;
  // delay: in graphics mode shows the screen, then waits `ms` milliseconds from the moment
  // it appears.
  virtual void wait(unsigned ms) = 0;

  // Graphics mode on: false with `why` filled when no screen can be had.
  virtual bool open_graphics(std::string& why) = 0;
  // Graphics mode off; the text console is back.
  virtual void close_graphics() = 0;
  virtual bool graphics_open() const = 0;
};

Host& host();
void set_host(Host* current);

}  // namespace platform
