#pragma once
#include <atomic>
#include <limits>

namespace tune {

// What a running search shows of itself, and how it is asked to stop: read by the progress
// line while the search runs, from any thread. The search's result never depends on it
// unless a stop is asked for.
struct SearchWatch {
  std::atomic<long> variants{0};
  std::atomic<double> best{std::numeric_limits<double>::infinity()};  // of acceptable variants
  const std::atomic<bool>* stop = nullptr;  // set: end every descent and start no more

  void seen(bool acceptable, double objective) {
    variants.fetch_add(1, std::memory_order_relaxed);
    if (!acceptable) return;
    double known = best.load(std::memory_order_relaxed);
    while (objective < known && !best.compare_exchange_weak(known, objective)) {
    }
  }
  bool stop_asked() const { return stop && stop->load(std::memory_order_relaxed); }
};

}  // namespace tune
