#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace platform {
class Framebuffer;

// The window that shows the graphics screen and supplies the keys while graphics mode is
// on. SDL is started when the window opens and shut down when it closes.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow() { close(); }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False with SDL's reason in `why` when no window can be had.
  bool open(std::string& why);
  void close();
  bool is_open() const { return window_ != nullptr; }

  // Puts the screen on the window and returns once it is there.
  void show(const Framebuffer& screen);
  // Handles the events already there; throws ProgramStop when the window was closed.
  void pump();
  // Waits up to `ms` milliseconds for an event, then handles it and any others waiting.
  void wait_for_event(int ms);

  bool has_key() const { return !keys_.empty(); }
  int take_key();

 private:
  void handle(const SDL_Event& event);
  void present();

  SDL_Window* window_ = nullptr;
  std::vector<std::uint8_t> frame_;  // colour indices of the frame shown last
  bool shown_ = false;               // frame_ holds a frame
  std::deque<int> keys_;
};

}  // namespace platform
