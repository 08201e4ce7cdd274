// walschaerts: the valve gear calculator on the terminal it was started from, with the
// graphics screen in a window.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/program.h"
#include "platform/desktop/desktop_host.h"
#include "platform/host.h"
#include "platform/program_stop.h"
#include "platform/standard_descriptors.h"

int main() {
  platform::open_standard_descriptors("walschaerts", false);
  std::unique_ptr<platform::Host> desktop;
  // The host goes first on every way out, so the terminal is restored before the message.
  auto stop = [&desktop](const char* message, int status) {
    std::fflush(stdout);
    platform::set_host(nullptr);
    desktop.reset();
    if (message && *message) {
      // On a terminal the restore has already begun a fresh line; elsewhere the message
      // is not run on after the console's last prompt either.
      if (!isatty(STDOUT_FILENO)) std::fputs("\n", stdout);
      std::fflush(stdout);
      std::fprintf(stderr, "walschaerts: %s\n", message);
    }
    return status;
  };
  try {
    desktop = platform::make_desktop_host();
    platform::set_host(desktop.get());
    int status = app::run_program();
    return stop(nullptr, status);
  } catch (const platform::ProgramStop& halt) {
    return stop(halt.message.c_str(), halt.status);
  } catch (const std::exception& failure) {
    return stop(failure.what(), 1);
  } catch (...) {
    return stop("stopped by an unexpected failure", 1);
  }
}
