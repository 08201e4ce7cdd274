#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Host* current_host = nullptr;
}

Host& host() {
  if (!current_host) {
    // A programming error, not a user's: every main sets its host before anything runs.
    std::fputs("internal error: the console or graphics was used before a host was set\n", stderr);
    std::abort();
  }
  return *current_host;
}

void set_host(Host* current) { current_host = current; }

}  // namespace platform
