#pragma once
#include <memory>

#include "platform/host.h"

namespace platform {

// The host of the program in a web page: the console in the page's terminal pane, the
// graphics screen in its canvas, keys from the page's keyboard. Key waits and delays give
// control back to the browser while they wait, so the page stays alive.
std::unique_ptr<Host> make_web_host();

}  // namespace platform
