#include "app/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string table_text(const locodata& record, const GearState& g) {
  std::string text;
  char line[128];
  std::snprintf(line, sizeof line, "%f %f %f\n", record.ab, record.lap, record.pw);
  text += line;
  for (std::size_t i = 0; i < g.posn_d.size(); ++i) {
    std::snprintf(line, sizeof line, "%f %f\n", g.posn_d[i], g.valtrav[i]);
    text += line;
  }
  return text;
}

// The mode a plain fopen would have given the file: 0666 less the umask.
mode_t created_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool write_results(const std::string& path, const locodata& record, const GearState& g,
                   std::string& why) {
  std::string text = table_text(record, g);
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool written = fchmod(fd, created_file_mode()) == 0 && write_all(fd, text) && fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    saved = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    why = std::strerror(saved);
    return false;
  }
  return true;
}
