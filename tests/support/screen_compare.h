#pragma once
#include "platform/framebuffer.h"

namespace support {

// How many pixels of rows top..bottom differ in colour between two screens.
int differing_pixels(const platform::Framebuffer& a, const platform::Framebuffer& b, int top = 0,
                     int bottom = platform::Framebuffer::height - 1);

// A test failure naming the first few pixels of rows top..bottom where `got` differs from
// `want`, and the count of them all.
void expect_same_rows(const platform::Framebuffer& got, const platform::Framebuffer& want, int top,
                      int bottom);

}  // namespace support
