#pragma once
#include <deque>
#include <string>

#include "platform/desktop/terminal_keys.h"

namespace platform {

// Keys from standard input: decoded from a raw terminal, or byte by byte from a pipe or
// file. When the input ends, the program stops (ProgramStop) instead of waiting forever.
class TerminalInput {
 public:
  explicit TerminalInput(bool raw_terminal) : raw_terminal_(raw_terminal) {}

  // Is a key there? Never blocks.
  bool key_waiting();
  // The next key code, waiting for it.
  int read_key();
  // Throws away what was typed on a terminal and not read yet (piped keys are kept: they
  // are a script, not typing).
  void discard_typed_ahead();

 private:
  // Reads what standard input has; waits up to `timeout_ms` (-1: for ever) for it.
  // Returns false when nothing came in time.
  bool fill(int timeout_ms);
  // Moves every complete key of the bytes read into the queue.
  void decode(bool paused);

  bool raw_terminal_;
  std::string bytes_;  // read from a terminal, not yet a whole key
  std::deque<int> codes_;
  PipedKeys piped_;
};

}  // namespace platform
