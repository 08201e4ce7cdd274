#pragma once
#include <string>

class Framebuffer;

// Writes the screen as a 640 x 480 RGB PNG in the palette colours it shows.
// False with `error` filled when the file cannot be written.
bool write_png(const Framebuffer& screen, const std::string& path, std::string* error);
