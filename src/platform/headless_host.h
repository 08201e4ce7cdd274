#pragma once
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/key_script.h"

namespace platform {

// The host of headless runs and of tests: keys from a key script, the graphics screen in
// memory, delays that return at once, and optional PNG shots.
struct HeadlessOptions {
  std::string shots_dir;    // empty: no shots
  std::vector<int> frames;  // delays (1-based) whose frame is written as frame-N.png
};

class HeadlessHost : public Host {
 public:
  // `script` is the key script's text (escapes as in the key-script format).
  explicit HeadlessHost(const std::string& script, HeadlessOptions options = {});

  bool styled_console() const override { return false; }
  // Throws ProgramStop{3, ...} when the program keeps polling and no key can ever come
  // (see KeyScript::stalled).
  bool key_waiting() override;
  int read_key() override;  // throws ProgramStop{3, "key script ended"} when the keys run out
  void wait(unsigned ms) override;
  bool open_graphics(std::string& why) override;
  void close_graphics() override;
  bool graphics_open() const override { return graphics_open_; }

  bool keys_left() const;  // for tests: has the script keys not yet read?
  int delays() const { return delays_; }

 private:
  void shot(const std::string& name);

  KeyScript keys_;
  HeadlessOptions options_;
  bool graphics_open_ = false;
  int delays_ = 0;
  int shots_ = 0;
};

}  // namespace platform
