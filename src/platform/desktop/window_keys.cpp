/*
 * Turns SDL key presses and text input into key codes of one scheme, shared with the terminal
 * decoder. A press is tried as a fixed key, then as a cursor or function key, then as a keypad key
 * and last as Ctrl+letter; with no match nothing is appended. Typed characters take the separate
 * text path, so a caller needs both functions to cover the keyboard.
 */
#include "platform/desktop/window_keys.h"

#include "platform/desktop/terminal_keys.h"

namespace platform {

namespace {

int scan_of_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return scan::up;
    case SDLK_DOWN:
      return scan::down;
    case SDLK_LEFT:
      return scan::left;
    case SDLK_RIGHT:
      return scan::right;
    case SDLK_HOME:
      return scan::home;
    case SDLK_END:
      return scan::end;
    case SDLK_PAGEUP:
      return scan::page_up;
    case SDLK_PAGEDOWN:
      return scan::page_down;
    case SDLK_INSERT:
      return scan::insert;
    case SDLK_DELETE:
      return scan::del;
    case SDLK_F11:
      return scan::f11;
    case SDLK_F12:
      return scan::f12;
    default:
      break;
  }
  // F1 to F10 have consecutive codes, so F3 gives 59 + 2 = 61. F11 and F12 do not continue that
  // run and have their own cases above.
  if (key >= SDLK_F1 && key <= SDLK_F10) return scan::f1 + (key - SDLK_F1);
  return -1;
}

// With Num Lock off the keypad is a second cursor block, and types nothing.
int scan_of_keypad(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return scan::up;
    case SDLK_KP_2:
      return scan::down;
    case SDLK_KP_4:
      return scan::left;
    case SDLK_KP_6:
      return scan::right;
    case SDLK_KP_7:
      return scan::home;
    case SDLK_KP_1:
      return scan::end;
    case SDLK_KP_9:
      return scan::page_up;
    case SDLK_KP_3:
      return scan::page_down;
    case SDLK_KP_0:
      return scan::insert;
    case SDLK_KP_PERIOD:
      return scan::del;
    default:
      return -1;
  }
}

}  // namespace

void window_key_codes(SDL_Keycode key, Uint16 modifiers, std::vector<int>& codes) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      codes.push_back(13);
      return;
    case SDLK_BACKSPACE:
      codes.push_back(8);
      return;
    case SDLK_ESCAPE:
      codes.push_back(27);
      return;
    case SDLK_TAB:
      codes.push_back(9);
      return;
    default:
      break;
  }
  int scan_code = scan_of_key(key);
  // With Num Lock on, keypad digits give no code here and are left to text input.
  if (scan_code < 0 && !(modifiers & KMOD_NUM)) scan_code = scan_of_keypad(key);
  if (scan_code >= 0) {
    codes.push_back(0);
    codes.push_back(scan_code);
    return;
  }
  // Control characters make no text input event, so Ctrl+letter is given here.
  bool ctrl_only = (modifiers & KMOD_CTRL) && !(modifiers & (KMOD_ALT | KMOD_GUI));
  // Ctrl+C gives 3. Ctrl held together with Alt or GUI gives nothing.
  if (ctrl_only && key >= SDLK_a && key <= SDLK_z) codes.push_back(key - SDLK_a + 1);
}

void window_text_codes(std::string_view text, std::vector<int>& codes) {
  while (!text.empty()) {
    std::size_t used = 0;
    int code = decode_utf8(text, used);
    // Without this step a cut-off character would remove no bytes and the loop would never end.
    if (used == 0) {  // cut short: take the bytes as they are
      code = static_cast<unsigned char>(text[0]);
      used = 1;
    }
    codes.push_back(code);
    text.remove_prefix(used);
  }
}

}  // namespace platform
