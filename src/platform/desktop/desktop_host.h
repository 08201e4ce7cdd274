#pragma once
#include <memory>

#include "platform/host.h"

namespace platform {

// The host of the real program: the terminal it was started from (raw keys, ANSI colours,
// restored on every way out) and an SDL window for the graphics screen.
std::unique_ptr<Host> make_desktop_host();

}  // namespace platform
