#pragma once
#include <string>

namespace platform {

// Thrown to end the program from deep inside a dialogue: the main of each executable
// catches it, restores the terminal, prints `message` (when not empty) on standard error
// and returns `status`. Used for the window being closed, the end of standard input,
// the end of a key script, and exit(1) after a fatal message has been shown.
struct ProgramStop {
  int status;
  std::string message;
};

}  // namespace platform
