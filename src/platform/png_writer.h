#pragma once
#include <string>

namespace platform {

class Framebuffer;

// Writes the screen as a 640 x 480 RGB PNG in the palette colours it shows.
// False with `error` filled when the file cannot be written.
bool write_png(const Framebuffer& screen, const std::string& path, std::string* error);

// The same picture as the bytes of a PNG file; false with `error` filled when it cannot be
// encoded.
bool encode_png(const Framebuffer& screen, std::string* bytes, std::string* error);

}  // namespace platform
