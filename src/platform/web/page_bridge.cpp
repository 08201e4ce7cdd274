#include "platform/web/page_bridge.h"

#include <emscripten.h>

namespace platform {

// Module.page is the object the page hands to the module when it creates it. The bodies are
// JavaScript, which the C++ formatter would mangle (`!==` becomes `!= =`).
// clang-format off

EM_JS(void, page_show_screen_js, (const std::uint8_t* rgba), {
  Module.page.showScreen(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
});

EM_JS(void, page_graphics_mode_js, (int on), { Module.page.graphicsMode(on !== 0); });

EM_JS(int, page_key_waiting_js, (), { return Module.page.keyWaiting() ? 1 : 0; });

EM_ASYNC_JS(int, page_next_key_js, (), { return await Module.page.nextKey(); });

EM_JS(void, page_program_ended_js, (int status), { Module.page.programEnded(status); });
// clang-format on

void page_show_screen(const std::uint8_t* rgba) { page_show_screen_js(rgba); }
void page_graphics_mode(bool on) { page_graphics_mode_js(on ? 1 : 0); }
bool page_key_waiting() { return page_key_waiting_js() != 0; }
int page_next_key() { return page_next_key_js(); }
void page_program_ended(int status) { page_program_ended_js(status); }

}  // namespace platform
