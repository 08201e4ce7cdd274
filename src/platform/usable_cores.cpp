/*
 * Counts the cores in the process's affinity mask, falling back to the hardware count when the
 * mask cannot be read or is empty.
 */
#include "platform/usable_cores.h"

#ifndef __EMSCRIPTEN__
#include <sched.h>

#include <algorithm>
#include <thread>
#endif

namespace platform {

unsigned usable_cores() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    int count = CPU_COUNT(&cores);
    if (count > 0) return static_cast<unsigned>(count);
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace platform
