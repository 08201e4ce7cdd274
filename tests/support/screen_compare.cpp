/*
 * Compares two screens pixel by pixel over the full width of rows top to bottom, both included.
 * One function leaves the count to its caller, the other records test failures itself.
 */
#include "support/screen_compare.h"

#include <gtest/gtest.h>

namespace support {

int differing_pixels(const platform::Framebuffer& a, const platform::Framebuffer& b, int top,
                     int bottom) {
  int n = 0;
  for (int py = top; py <= bottom; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      n += a.colour_at(px, py) != b.colour_at(px, py);
  return n;
}

void expect_same_rows(const platform::Framebuffer& got, const platform::Framebuffer& want, int top,
                      int bottom) {
  // Rises at every differing pixel, though only the first five are named.
  int differing = 0;
  for (int py = top; py <= bottom; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      if (got.colour_at(px, py) != want.colour_at(px, py) && differing++ < 5)
        ADD_FAILURE() << "pixel (" << px << ", " << py << ") shows " << got.colour_at(px, py)
                      << ", expected " << want.colour_at(px, py);
  EXPECT_EQ(differing, 0);
}

}  // namespace support
