#pragma once
#include <atomic>
#include <csignal>

namespace tune {

// While one lives, Ctrl-C (SIGINT) does not end the program: it sets `asked`, which the
// search reads to stop with its best so far. Before and after, Ctrl-C ends a run as usual.
class InterruptCatch {
 public:
  InterruptCatch();
  ~InterruptCatch();
  InterruptCatch(const InterruptCatch&) = delete;
  InterruptCatch& operator=(const InterruptCatch&) = delete;

  const std::atomic<bool>& asked() const;

 private:
  struct sigaction previous_ {};
};

}  // namespace tune
