/*
 * Draws a text row by row, splitting at newlines; empty parts take a row too, so "a\n\nb" from y
 * 15 returns 60.
 */
#include "params/panel_lines.h"

#include "platform/graphics.h"

namespace params {

int draw_panel_lines(int y, const std::string& text) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    platform::outtextxy(
        0, y,
        text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    y += 15;
    if (end == std::string::npos) return y;
    start = end + 1;
  }
}

}  // namespace params
