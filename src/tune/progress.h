#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tune/search_watch.h"
#include "tune/tune_options.h"

namespace tune {

// The search's progress on standard error while it runs, from a thread of its own: the
// variants tried, the best objective so far within the limits and the time. On a terminal
// one line replaced in place four times a second (and cleared at the end); with
// Progress::lines a plain line every half second wherever standard error goes; otherwise
// nothing.
class ProgressLine {
 public:
  ProgressLine(Progress mode, const SearchWatch& watch);
  ~ProgressLine();  // stops the thread; the line on a terminal is cleared
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

 private:
  void show() const;

  const SearchWatch& watch_;
  bool in_place_ = false;
  std::chrono::steady_clock::time_point began_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace tune
