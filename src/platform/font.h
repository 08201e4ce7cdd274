#pragma once
#include <cstdint>

namespace platform {

// The 8 x 8 screen font: printable ASCII 32..126, one byte per row from the top, the
// most significant bit the leftmost pixel.
constexpr int font_width = 8;
constexpr int font_height = 8;

// The rows of a character's glyph, or nullptr for a character the font does not have.
const std::uint8_t* glyph_rows(unsigned char c);

}  // namespace platform
