#pragma once
#include <string>

namespace params {

// Draws `text` in the lower panel from (0, y) down, one line per '\n'-separated part, 15
// rows apart; returns the row below the last line.
int draw_panel_lines(int y, const std::string& text);

}  // namespace params
