#pragma once
#include <string>

#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"

namespace support {

// Makes `host` the program's host for the scope, and always unsets it (closing the
// graphics screen first when it was left open).
class ScopedHost {
 public:
  explicit ScopedHost(platform::Host& host) : host_(host) { platform::set_host(&host); }
  ~ScopedHost() {
    if (host_.graphics_open()) platform::closegraph();
    platform::set_host(nullptr);
  }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  platform::Host& host_;
};

// A headless host on a machine with no display to open.
class NoDisplayHost : public platform::HeadlessHost {
 public:
  explicit NoDisplayHost(const std::string& script = "", std::string why = "no display")
      : HeadlessHost(script), why_(std::move(why)) {}
  bool open_graphics(std::string& why) override {
    why = why_;
    return false;
  }

 private:
  std::string why_;
};

// A headless host with the graphics screen open for the scope.
class GraphicsScreen {
 public:
  explicit GraphicsScreen(const std::string& script = "") : host_(script), scope_(host_) {
    int driver = platform::DETECT, mode = 0;
    platform::initgraph(&driver, &mode, "");
  }
  platform::HeadlessHost& host() { return host_; }

 private:
  platform::HeadlessHost host_;
  ScopedHost scope_;
};

}  // namespace support
