#pragma once

namespace platform {

// The one conversion of a real screen coordinate to a pixel: truncation toward zero.
// Defined for every double: NaN gives 0, values beyond +-pixel_limit (infinities included)
// are held at +-pixel_limit, so no conversion is ever undefined behaviour and clipping
// still sees a point far off the screen.
constexpr int pixel_limit = 1 << 28;

constexpr int to_pixel(double value) {
  if (!(value == value)) return 0;
  if (value >= pixel_limit) return pixel_limit;
  if (value <= -pixel_limit) return -pixel_limit;
  return static_cast<int>(value);
}

}  // namespace platform
