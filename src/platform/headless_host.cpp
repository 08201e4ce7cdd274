/*
 * Runs a program without a terminal or window, feeding it scripted keys and optionally saving its
 * screen as PNG files. In graphics mode each key read first saves a numbered shot, showing what
 * was drawn when the program asked. Once no further key can come, a final shot is taken and
 * ProgramStop is thrown.
 */
#include "platform/headless_host.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/program_stop.h"

namespace platform {

HeadlessHost::HeadlessHost(const std::string& script, HeadlessOptions options)
    : keys_(script), options_(std::move(options)) {}

bool HeadlessHost::key_waiting() {
  if (keys_.key_waiting()) return true;
  // Tested after the poll above, which is what raises the count that stalled() looks at.
  if (keys_.stalled()) {
    if (graphics_open_) shot("final");
    throw ProgramStop{3, keys_.empty() ? "key script ended"
                                       : "key script stalled: the program keeps asking for a "
                                         "waiting key and the next key has no \\w count"};
  }
  return false;
}

int HeadlessHost::read_key() {
  if (graphics_open_) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", ++shots_);
    shot(name);
  }
  // KeyScript::read does not check for the end itself, so this must come first.
  if (keys_.empty()) {
    if (graphics_open_) shot("final");
    throw ProgramStop{3, "key script ended"};
  }
  return keys_.read();
}

void HeadlessHost::wait(unsigned) {
  ++delays_;
  // Delays count from 1 over the whole run, so a listed 3 saves frame-3 at the third wait.
  if (std::find(options_.frames.begin(), options_.frames.end(), delays_) != options_.frames.end())
    shot("frame-" + std::to_string(delays_));
}

bool HeadlessHost::open_graphics(std::string&) {
  graphics_open_ = true;
  return true;
}

void HeadlessHost::close_graphics() {
  if (!graphics_open_) return;
  shot("final");
  graphics_open_ = false;
}

bool HeadlessHost::keys_left() const { return !keys_.empty(); }

// A shot that cannot be written is reported and the run goes on: the program's own
// results matter more than a picture of them.
void HeadlessHost::shot(const std::string& name) {
  if (options_.shots_dir.empty()) return;
  std::string path = options_.shots_dir + "/" + name + ".png";
  std::string error;
  if (!write_png(graphics_screen(), path, &error))
    std::fprintf(stderr, "cannot write shot: %s\n", error.c_str());
}

}  // namespace platform
