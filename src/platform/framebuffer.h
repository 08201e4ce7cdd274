#pragma once
#include <array>
#include <cstdint>

namespace platform {

// 640 x 480 screen of 16 colour indices. Index 0 is the background: it shows in whatever
// colour the background is set to, so setting the background recolours every background
// pixel at once, as a palette change does.
class Framebuffer {
 public:
  static constexpr int width = 640;
  static constexpr int height = 480;

  Framebuffer() { clear(); }

  void clear() { pixels_.fill(0); }
  void fill_rect(int left, int top, int right, int bottom, std::uint8_t index);
  void set(int x, int y, std::uint8_t index) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels_[y * width + x] = index & 15;
  }
  std::uint8_t index_at(int x, int y) const { return pixels_[y * width + x]; }

  void set_background(int colour) { background_ = colour & 15; }
  int background() const { return background_; }
  // The palette colour a pixel shows: its index, or the background colour for index 0.
  int colour_at(int x, int y) const {
    int index = index_at(x, y);
    return index == 0 ? background_ : index;
  }
  // 0xRRGGBB of a palette colour.
  static std::uint32_t rgb(int colour);

 private:
  std::array<std::uint8_t, width * height> pixels_{};
  int background_ = 0;
};

}  // namespace platform
