#pragma once

namespace app {

// The whole program, one straight sequence of stages; returns the exit status.
// The host (desktop or headless) must be set first.
int run_program();

}  // namespace app
