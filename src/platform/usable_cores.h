#pragma once

namespace platform {

// Whether this build can start threads (the browser build cannot).
#ifdef __EMSCRIPTEN__
inline constexpr bool threads_available = false;
#else
inline constexpr bool threads_available = true;
#endif

// The cores this process may run on (at least 1; 1 where there are no threads).
unsigned usable_cores();

}  // namespace platform
