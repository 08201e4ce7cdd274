#pragma once

namespace platform {

// Starts the graphics screen; returns 1. When it cannot be started the message is shown
// on the text console, a key is awaited and the program ends with status 1.
int set_graph();

}  // namespace platform
