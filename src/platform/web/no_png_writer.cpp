#include "platform/png_writer.h"

namespace platform {

// The browser build has no PNG library; the page saves its canvas with the browser's own
// encoder instead.
namespace {
constexpr const char* no_png = "PNG pictures are not made in the browser";
}

bool write_png(const Framebuffer&, const std::string& path, std::string* error) {
  if (error) *error = path + ": " + no_png;
  return false;
}

bool encode_png(const Framebuffer&, std::string*, std::string* error) {
  if (error) *error = no_png;
  return false;
}

}  // namespace platform
