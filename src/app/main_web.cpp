// walschaerts in a web page: the same program with its console in the page's terminal pane
// and its graphics screen in the page's canvas.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/program.h"
#include "platform/host.h"
#include "platform/program_stop.h"
#include "platform/standard_descriptors.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_host.h"

namespace {

// The console's last prompt has no line end; the message that ends the run is not run on
// after it.
void say_on_a_line_of_its_own(const char* message) {
  std::fputs("\n", stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "walschaerts: %s\n", message);
}

int run_in_page() {
  std::unique_ptr<platform::Host> web = platform::make_web_host();
  platform::set_host(web.get());
  try {
    return app::run_program();
  } catch (const platform::ProgramStop& halt) {
    if (!halt.message.empty()) say_on_a_line_of_its_own(halt.message.c_str());
    return halt.status;
  } catch (const std::exception& failure) {
    say_on_a_line_of_its_own(failure.what());
    return 1;
  }
}

}  // namespace

int main() {
  platform::open_standard_descriptors("walschaerts", false);
  int status = run_in_page();
  std::fflush(stdout);
  std::fflush(stderr);
  platform::set_host(nullptr);
  platform::page_program_ended(status);
  return status;
}
