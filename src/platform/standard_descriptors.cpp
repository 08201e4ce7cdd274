#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

bool open_standard_descriptors(const char* program, bool writes_output) {
  bool output_closed = false;
  // In order from 0, so that open gives the lowest free number, the one closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) output_closed = true;
    int taken = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (taken >= 0 && taken != fd) {
      ::dup2(taken, fd);
      ::close(taken);
    }
  }
  if (!output_closed || !writes_output) return true;
  std::fprintf(stderr, "%s: standard output is closed\n", program);
  return false;
}

}  // namespace platform
