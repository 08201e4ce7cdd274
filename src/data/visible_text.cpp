/*
 * Makes text fit to show: visible_text steps through the bytes, copies printable characters and
 * replaces the rest, leaving everything from 0x80 up to utf8_sequence. That returns 0 for a
 * malformed sequence and sets the code only on success.
 */
#include "data/visible_text.h"

namespace data {

std::size_t utf8_sequence(std::string_view text, char32_t* code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty()) return 0;
  unsigned char lead = byte(0);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // Leads from 0xF5 up were given length 3 above, so they need their own test.
  if (lead >= 0xF5 || length == 0 || text.size() < length) return 0;
  // Keeps the lead's payload bits: E2 82 AC has length 3, mask 0x0F, and gives 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(i) & 0x3F);
  }
  bool shortest =
      length == 2 || (length == 3 && value >= 0x800) || (length == 4 && value >= 0x10000);
  if (!shortest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

std::string visible_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  char32_t code = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += '^';
      // Flipping bit 0x40 turns 0x1B into "^[" and 0x7F into "^?".
      shown += static_cast<char>(c ^ 0x40);
      ++i;
    } else if (c < 0x80) {
      shown += static_cast<char>(c);
      ++i;
    } else if (std::size_t length = utf8_sequence(text.substr(i), &code); length) {
      if (code >= 0xA0)
        shown.append(text.substr(i, length));
      else
        shown += '?';  // a C1 control, one character
      i += length;
    } else {
      shown += '?';
      // Moves one byte only, so a valid character right after a bad byte is still found.
      ++i;
    }
  }
  return shown;
}

}  // namespace data
