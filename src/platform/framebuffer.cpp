/*
 * Fills rectangles of colour indices and looks up palette colours.
 */
#include "platform/framebuffer.h"

#include <algorithm>

namespace platform {

// Both corners are inclusive, so 0, 0, 7, 7 sets 64 pixels. A rectangle wholly off the screen
// becomes an empty range and draws nothing.
void Framebuffer::fill_rect(int left, int top, int right, int bottom, std::uint8_t index) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pixels_[y * width + x] = index & 15;
}

std::uint32_t Framebuffer::rgb(int colour) {
  static constexpr std::uint32_t palette[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return palette[colour & 15];
}

}  // namespace platform
