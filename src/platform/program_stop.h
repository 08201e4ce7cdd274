#pragma once
#include <exception>
#include <string>
#include <utility>

namespace platform {

// Thrown to end the program from deep inside a dialogue: the main of each executable
// catches it, restores the terminal, prints `message` (when not empty) on standard error
// and returns `status`. Used for the window being closed, the end of standard input,
// the end of a key script, and exit(1) after a fatal message has been shown.
struct ProgramStop : std::exception {
  ProgramStop(int code, std::string why) : status(code), message(std::move(why)) {}
  const char* what() const noexcept override { return message.c_str(); }

  int status;
  std::string message;
};

}  // namespace platform
