#pragma once
#include <SDL2/SDL_keycode.h>

#include <string_view>
#include <vector>

namespace platform {

// Key codes of the graphics window. Characters come from text input only (so the keyboard
// layout is respected and nothing arrives twice); key presses give the keys that type no
// character: Enter 13, Backspace 8, Escape 27, Tab 9, Ctrl+letter 1..26, and cursor,
// editing and function keys as 0 followed by the PC scan code.
void window_key_codes(SDL_Keycode key, Uint16 modifiers, std::vector<int>& codes);

// Every character of a text input event (UTF-8), as its code point.
void window_text_codes(std::string_view text, std::vector<int>& codes);

}  // namespace platform
