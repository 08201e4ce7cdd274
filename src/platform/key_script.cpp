#include "platform/key_script.h"

#include <climits>

namespace platform {

namespace {

// Where a byte of the script sits, for messages: "line L, column C", both from 1.
std::string place_of(const std::string& text, std::size_t offset) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Parser {
  const std::string& text;
  std::vector<ScriptedKey> keys;
  int pending_asks = -1;           // a \wN; waiting for its key
  std::size_t pending_offset = 0;  // where that \w stands

  [[noreturn]] void fail(std::size_t offset, const std::string& what) const {
    throw KeyScriptError("key script, " + place_of(text, offset) + ": " + what);
  }

  void press(int code) {
    keys.push_back({code, pending_asks});
    pending_asks = -1;
  }

  // \xHH and \kHH: exactly two hex digits after the letter.
  int two_hex_digits(std::size_t escape, std::size_t& i) const {
    int high = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
    if (high < 0 || low < 0)
      fail(escape,
           std::string("\\") + text[i] + " needs two hex digits (as in \\" + text[i] + "0d)");
    i += 2;
    return high * 16 + low;
  }

  // \wN; with N decimal.
  int ask_count(std::size_t escape, std::size_t& i) const {
    std::size_t j = i + 1;
    long long n = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      n = n * 10 + (text[j] - '0');
      if (n > INT_MAX) fail(escape, "\\w count is too large");
      ++j;
    }
    if (j == i + 1) fail(escape, "\\w needs a decimal count and ';' (as in \\w5;)");
    if (j >= text.size() || text[j] != ';') fail(escape, "\\w count is not ended by ';'");
    i = j;
    return static_cast<int>(n);
  }

  void escape(std::size_t& i) {
    std::size_t at = i;
    if (++i >= text.size()) fail(at, "'\\' at the end of the script (write \\\\ for a backslash)");
    switch (text[i]) {
      case 'r':
        press(13);
        break;
      case 'b':
        press(8);
        break;
      case 'e':
        press(27);
        break;
      case '\\':
        press('\\');
        break;
      case 'x':
        press(two_hex_digits(at, i));
        break;
      case 'k': {
        int scan = two_hex_digits(at, i);
        // A special key typed ahead brings its scan code with it: both are waiting.
        int asks = pending_asks;
        press(0);
        keys.push_back({scan, asks < 0 ? -1 : 0});
        break;
      }
      case 'w':
        if (pending_asks >= 0) fail(at, "\\w follows another \\w with no key between them");
        pending_asks = ask_count(at, i);
        pending_offset = at;
        break;
      default: {
        unsigned char letter = static_cast<unsigned char>(text[i]);
        std::string shown = letter >= 32 && letter < 127 ? std::string(1, text[i])
                                                         : "byte " + std::to_string(letter);
        fail(at, "unknown escape \\" + shown + " (known: \\r \\b \\e \\\\ \\xHH \\kHH \\wN;)");
      }
    }
  }

  std::vector<ScriptedKey> run() {
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\n') continue;
      if (c == '\\') {
        escape(i);
        continue;
      }
      press(static_cast<unsigned char>(c));
    }
    if (pending_asks >= 0) fail(pending_offset, "\\w is not followed by a key");
    return std::move(keys);
  }
};

}  // namespace

std::vector<ScriptedKey> parse_key_script(const std::string& text) {
  return Parser{text, {}, -1, 0}.run();
}

KeyScript::KeyScript(const std::string& text) : keys_(parse_key_script(text)) {}

// The next key is waiting once the program has asked asks_before times since the
// previous key was read; it stays waiting until read. A key with no count is pressed only
// when the program waits for one.
bool KeyScript::key_waiting() {
  int wanted = next_ < keys_.size() ? keys_[next_].asks_before : -1;
  if (wanted >= 0 && asks_ >= wanted) return true;
  if (asks_ < INT_MAX) ++asks_;
  return false;
}

bool KeyScript::stalled() const {
  if (asks_ < stall_asks) return false;
  return next_ >= keys_.size() || keys_[next_].asks_before < 0;
}

bool KeyScript::empty() const { return next_ >= keys_.size(); }

// A program that waits for a key gets the next one whatever its count: a blocked reader
// asks nothing more, so the key could come no other way.
int KeyScript::read() {
  asks_ = 0;
  return keys_[next_++].code;
}

}  // namespace platform
