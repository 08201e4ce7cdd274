#include "platform/png_writer.h"

// The browser build has no PNG library; the page saves its canvas with the browser's own
// encoder instead.
bool write_png(const Framebuffer&, const std::string& path, std::string* error) {
  if (error) *error = path + ": PNG pictures are not written in the browser";
  return false;
}
