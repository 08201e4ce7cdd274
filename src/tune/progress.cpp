/*
 * Prints the search's counters from a background thread, which the constructor starts and the
 * destructor stops and joins. The watch is held by reference, so it must outlive this object.
 */
#include "tune/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace tune {

ProgressLine::ProgressLine(Progress mode, const SearchWatch& watch)
    : watch_(watch), began_(std::chrono::steady_clock::now()) {
  bool terminal = isatty(STDERR_FILENO) == 1;
  // Returning here leaves thread_ unjoinable, which is how the destructor knows there is nothing
  // to stop.
  if (mode == Progress::quiet || (mode == Progress::terminal && !terminal)) return;
  in_place_ = terminal;
  auto every = std::chrono::milliseconds(in_place_ ? 250 : 500);
  thread_ = std::thread([this, every] {
    // The wait releases the mutex while it sleeps and ends early once done_ is set, so the
    // destructor need not sit out the interval.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, every, [this] { return done_; })) show();
  });
}

ProgressLine::~ProgressLine() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // Follows the join, so no later show can redraw the line.
  if (in_place_) std::fputs("\r\033[K", stderr);
}

void ProgressLine::show() const {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
  double best = watch_.best.load(std::memory_order_relaxed);
  char best_text[32] = "none yet";
  if (std::isfinite(best)) std::snprintf(best_text, sizeof best_text, "%.6g", best);
  std::fprintf(stderr, "%stuning: %ld variants, best %s, %.1f s%s", in_place_ ? "\r" : "",
               watch_.variants.load(std::memory_order_relaxed), best_text, seconds,
               in_place_ ? "\033[K" : "\n");
  std::fflush(stderr);
}

}  // namespace tune
