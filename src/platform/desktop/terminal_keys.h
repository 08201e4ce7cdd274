#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// PC scan codes of the keys that reach the program as 0 followed by the code.
namespace scan {
constexpr int f1 = 59, f10 = 68, f11 = 133, f12 = 134;
constexpr int home = 71, up = 72, page_up = 73, left = 75, right = 77;
constexpr int end = 79, down = 80, page_down = 81, insert = 82, del = 83;
}  // namespace scan

// Turns the first key in the bytes read from a raw terminal into key codes, appended to
// `codes` (a special key gives two: 0 and its scan code), and returns how many bytes it
// used. Returns 0 when the bytes are the start of a longer sequence that may still be
// arriving; once the input has paused (`paused`), whatever is there is taken as it stands,
// so a lone Escape gives 27. Unknown escape sequences are used up and give no code.
std::size_t decode_terminal_key(std::string_view bytes, bool paused, std::vector<int>& codes);

// The code point of the UTF-8 character at the start of `bytes`, with its length in `used`;
// 0 used when the character is incomplete. An invalid byte is its own value, length 1.
int decode_utf8(std::string_view bytes, std::size_t& used);

// Keys from standard input that is not a terminal, byte by byte: a line feed is Enter (13)
// and so is a CR LF pair, once.
class PipedKeys {
 public:
  // The codes one byte gives (none for the LF of a CR LF pair).
  void take(unsigned char byte, std::vector<int>& codes);

 private:
  bool after_cr_ = false;
};

}  // namespace platform
