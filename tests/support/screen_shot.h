#pragma once
// A screenshot of a headless run read back as palette colours, and the text in it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

struct Shot {
  std::vector<int> colour;  // palette colour of each pixel, -1 where none matches
  int at(int px, int py) const { return colour[py * platform::Framebuffer::width + px]; }
};

// Reads a 640 x 480 PNG; a missing or odd-sized file is a test failure (all pixels -1).
Shot read_shot(const std::filesystem::path& path);

// The text in `colour` at (x, y), one 8 x 8 cell per character, read back by matching each
// cell against the font; a cell that matches no glyph reads '?'. Trailing blanks dropped.
std::string text_at(const Shot& shot, int x, int y, int cells, int colour = 1);
