#pragma once
#include <atomic>
#include <functional>
#include <limits>

namespace tune {

// What a running search shows of itself, and how it is asked to stop: read by the progress
// line while the search runs, from any thread. The search's result never depends on it
// unless a stop is asked for.
struct SearchWatch {
  std::atomic<long> variants{0};
  std::atomic<double> best{std::numeric_limits<double>::infinity()};  // of acceptable variants
  const std::atomic<bool>* stop = nullptr;  // set: end every descent and start no more
  // Called after each variant, on the thread that tried it: for a front end with no thread
  // to spare for its progress (the page's worker), which shows it and sets `stop` from here.
  std::function<void(const SearchWatch&)> each;

  void seen(bool acceptable, double objective) {
    variants.fetch_add(1, std::memory_order_relaxed);
    if (acceptable) {
      double known = best.load(std::memory_order_relaxed);
      while (objective < known && !best.compare_exchange_weak(known, objective)) {
      }
    }
    if (each) each(*this);
  }
  bool stop_asked() const { return stop && stop->load(std::memory_order_relaxed); }
};

}  // namespace tune
