#include "app/program.h"

#include <cstdio>
#include <string>

#include "app/preface.h"
#include "app/results_file.h"
#include "app/run_loop.h"
#include "data/locodata.h"
#include "gear/set_up.h"
#include "numerics/solvers.h"
#include "params/gear_setup.h"
#include "params/params.h"
#include "params/set_chooser.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/set_graph.h"

namespace app {

namespace {

constexpr const char* results_name = "results";

int run_stages() {
  preface();
  // The one current set of the run.
  data::locodata current = params::choose_set("waldata");

  gear::GearSetUp gear = params::set_up_gear(current);

  platform::set_graph();
  params::picture();
  params::table(current, gear.state);
  params::data(current, gear);

  platform::cleardevice();
  platform::graphdefaults();
  wcore(current, gear);

  std::string why;
  if (!write_results(results_name, current, gear.state, &why)) {
    std::fputs("\n", stdout);  // the message is not run on after the console's last prompt
    std::fflush(stdout);
    std::fprintf(stderr, "cannot write the results file \"%s\": %s\n", results_name, why.c_str());
    return 1;
  }
  return 0;
}

// A solver that cannot go on ends the run: text screen, its message on a line of its own
// (the console's last prompt has no line end), one key.
int stop_for_solver(const numerics::SolverError& failure) {
  if (platform::host().graphics_open()) platform::closegraph();
  std::printf("\n%s", failure.what());
  std::printf("any key to quit");
  platform::wait_for_key();
  return 1;
}

}  // namespace

int run_program() {
  try {
    return run_stages();
  } catch (const numerics::SolverError& failure) {
    return stop_for_solver(failure);
  }
}

}  // namespace app
