/*
 * Turns a PNG of the screen back into palette numbers, then reads text out of them by matching
 * each character cell against the program's own font. A file that cannot be read, or has the wrong
 * size, records a test failure and gives a shot filled with -1.
 */
#include "support/screen_shot.h"

#include <gtest/gtest.h>
#include <png.h>

#include "platform/font.h"

Shot read_shot(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Shot shot;
  // Any pixel whose colour is not exactly one of the sixteen also keeps this -1.
  shot.colour.assign(platform::Framebuffer::width * platform::Framebuffer::height, -1);
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path;
    return shot;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  if (image.width != unsigned(platform::Framebuffer::width) ||
      image.height != unsigned(platform::Framebuffer::height)) {
    ADD_FAILURE() << path << " is not 640 x 480";
    return shot;
  }
  for (std::size_t i = 0, p = 0; i + 2 < rgb.size(); i += 3, ++p) {
    std::uint32_t value = rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
    for (int c = 0; c < 16; ++c)
      if (platform::Framebuffer::rgb(c) == value) shot.colour[p] = c;
  }
  return shot;
}

std::string text_at(const Shot& shot, int x, int y, int cells, int colour) {
  std::string text;
  for (int k = 0; k < cells; ++k) {
    char found = '?';
    for (int c = 32; c < 127 && found == '?'; ++c) {
      const std::uint8_t* rows = platform::glyph_rows(static_cast<unsigned char>(c));
      if (!rows) continue;
      // Every pixel of the cell must agree: set bits in `colour`, clear bits in anything else. Bit
      // 7 is the leftmost column. A cell that matches no glyph stays '?'.
      bool same = true;
      for (int r = 0; r < platform::font_height && same; ++r)
        for (int col = 0; col < platform::font_width && same; ++col)
          same = ((rows[r] >> (7 - col)) & 1) == (shot.at(x + 8 * k + col, y + r) == colour);
      if (same) found = static_cast<char>(c);
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
