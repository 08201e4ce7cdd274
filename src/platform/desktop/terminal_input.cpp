#include "platform/desktop/terminal_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/program_stop.h"

namespace platform {

namespace {

// How long the rest of an escape sequence may take before Escape counts as a key alone.
constexpr int escape_pause_ms = 50;

bool readable(int timeout_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int ready = poll(&input, 1, timeout_ms);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return true;  // let read() report the fault
  }
}

[[noreturn]] void input_ended() {
  throw ProgramStop{1, "standard input ended; no more keys to read"};
}

[[noreturn]] void input_failed(int error) {
  throw ProgramStop{1, std::string("cannot read standard input: ") + std::strerror(error)};
}

}  // namespace

bool TerminalInput::fill(int timeout_ms) {
  if (!readable(timeout_ms)) return false;
  // A pipe is read one byte at a time, so nothing meant for a later reader is taken.
  char chunk[64];
  std::size_t wanted = raw_terminal_ ? sizeof chunk : 1;
  for (;;) {
    ssize_t got = read(STDIN_FILENO, chunk, wanted);
    if (got > 0) {
      if (raw_terminal_) {
        bytes_.append(chunk, static_cast<std::size_t>(got));
      } else {
        std::vector<int> codes;
        piped_.take(static_cast<unsigned char>(chunk[0]), codes);
        codes_.insert(codes_.end(), codes.begin(), codes.end());
      }
      return true;
    }
    if (got == 0) input_ended();
    if (errno != EINTR) input_failed(errno);
  }
}

void TerminalInput::decode(bool paused) {
  std::vector<int> codes;
  while (!bytes_.empty()) {
    std::size_t used = decode_terminal_key(bytes_, paused, codes);
    if (used == 0) break;
    bytes_.erase(0, used);
  }
  codes_.insert(codes_.end(), codes.begin(), codes.end());
}

bool TerminalInput::key_waiting() {
  if (!codes_.empty()) return true;
  while (fill(0)) {
    decode(false);
    if (!codes_.empty()) return true;
    // A pipe byte may give no key (the LF of CR LF): look again.
  }
  // The start of an escape sequence is a key press either way.
  return !bytes_.empty();
}

int TerminalInput::read_key() {
  while (codes_.empty()) {
    if (!bytes_.empty()) {
      // Part of a sequence: the rest comes at once or Escape was pressed alone.
      if (fill(escape_pause_ms)) {
        decode(false);
      } else {
        decode(true);
      }
      continue;
    }
    fill(-1);
    decode(false);
  }
  int code = codes_.front();
  codes_.pop_front();
  return code;
}

void TerminalInput::discard_typed_ahead() {
  if (!raw_terminal_) return;
  tcflush(STDIN_FILENO, TCIFLUSH);
  bytes_.clear();
  codes_.clear();
}

}  // namespace platform
