/*
 * Locks a whole file, waiting again after a signal and treating unsupported locking as a lock
 * taken.
 */
#include "platform/file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace platform {

bool lock_file(int fd, bool exclusive) {
  for (;;) {
    if (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) == 0) return true;
    if (errno == EINTR) continue;
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
  }
}

}  // namespace platform
