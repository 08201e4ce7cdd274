#pragma once
#include <cstdint>

namespace platform {

class Framebuffer;

// Screen-space rasterizing: every coordinate here is an absolute pixel of the screen,
// held in 64 bits so that a viewport offset added to a far-off point never overflows.
// Callers keep coordinates within +-2^29 (the graphics layer holds them at +-2^28 before
// adding the viewport's corner); the clipping arithmetic stays inside 64 bits for that.

// Inclusive rectangle of the pixels a primitive may set.
struct ClipRect {
  std::int64_t left, top, right, bottom;

  bool contains(std::int64_t x, std::int64_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

// The on/off pattern of a line, read from the most significant bit, one bit per pixel
// counted from the line's given start. 0xFFFF is solid.
using LinePattern = std::uint16_t;

// One pixel thick line from (x1, y1) to (x2, y2). The pixel set depends only on the two
// endpoints, not on their order nor on the pattern; the pattern is only which of those
// pixels are set. Clipped to `clip` before rasterizing, so the cost does not grow with
// the line's length.
void raster_line(Framebuffer& screen, const ClipRect& clip, std::int64_t x1, std::int64_t y1,
                 std::int64_t x2, std::int64_t y2, std::uint8_t colour, LinePattern pattern);

// Midpoint circle about (xc, yc). Only the parts that can reach `clip` are visited.
void raster_circle(Framebuffer& screen, const ClipRect& clip, std::int64_t xc, std::int64_t yc,
                   std::int64_t radius, std::uint8_t colour);

// The pixels of raster_circle whose direction from the centre lies in the sweep of
// `sweep` degrees counter-clockwise (as seen on the screen) from `start` degrees,
// with start in [0, 360) and sweep in [0, 360].
void raster_arc(Framebuffer& screen, const ClipRect& clip, std::int64_t xc, std::int64_t yc,
                std::int64_t radius, int start, int sweep, std::uint8_t colour);

}  // namespace platform
