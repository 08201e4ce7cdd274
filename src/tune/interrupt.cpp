/*
 * Swaps in a SIGINT handler that only raises one process-wide flag, and puts the previous handler
 * back when the object goes.
 */
#include "tune/interrupt.h"

namespace tune {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void on_interrupt(int) { interrupted.store(true); }

}  // namespace

InterruptCatch::InterruptCatch() {
  // Drops a request left by an earlier catch, before the new handler is installed.
  interrupted.store(false);
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous_);
}

InterruptCatch::~InterruptCatch() { sigaction(SIGINT, &previous_, nullptr); }

const std::atomic<bool>& InterruptCatch::asked() const { return interrupted; }

}  // namespace tune
