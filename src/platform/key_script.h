#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A key script of headless runs: every byte is one key except that a line feed is skipped
// and `\` starts an escape: \r Enter, \b Backspace, \e Escape, \\ backslash, \xHH a code,
// \kHH a special key (0, then scan code HH), \wN; the next key is pressed once the program
// has asked N times whether a key is waiting.
struct ScriptedKey {
  int code;
  int asks_before = -1;  // -1: pressed when the program next waits for a key
};

class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a script; throws KeyScriptError with a message naming the fault and its place.
std::vector<ScriptedKey> parse_key_script(const std::string& text);

class KeyScript {
 public:
  explicit KeyScript(const std::string& text);
  bool key_waiting();  // counts one ask
  bool empty() const;
  int read();  // next key; the caller checks empty() first
  // True once the program has asked stall_asks times in a row and no key can ever be
  // waiting: the script is used up, or its next key has no \w count and so comes only
  // when the program waits for it. A run that only polls would otherwise never end.
  bool stalled() const;
  static constexpr int stall_asks = 10000;

 private:
  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  int asks_ = 0;  // kbhit asks since the previous key was read
};

}  // namespace platform
