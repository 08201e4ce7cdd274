#pragma once
#include <cstdint>

namespace platform {

// The calls between the program and the page around it (web/page.js): the only place the
// program's browser host talks to JavaScript.

// Shows a 640 x 480 picture of RGBA bytes in the canvas.
void page_show_screen(const std::uint8_t* rgba);
// Tells the page whether the program reads its keys in the canvas (graphics mode) or in the
// terminal pane.
void page_graphics_mode(bool on);
// Is a key waiting in the page's queue? Never blocks.
bool page_key_waiting();
// The next key from the page's queue, waiting (with the browser running) until one comes.
int page_next_key();
// The program has ended with `status`.
void page_program_ended(int status);

}  // namespace platform
