#include "app/program.h"

#include <cstdio>
#include <new>
#include <string>

#include "app/preface.h"
#include "app/results_file.h"
#include "app/run_loop.h"
#include "data/datafile.h"
#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "numerics/solvers.h"
#include "params/params.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/set_graph.h"

namespace {

constexpr const char* results_name = "results";

// The one current record, kept for the whole run (and reused by a later run in the
// same process, so there is never more than one).
bool allocate_record() {
  if (x) return true;
  x = new (std::nothrow) locodata{};
  return x != nullptr;
}

int run_stages() {
  preface();
  if (!allocate_record()) {
    std::fputs("not enough memory for the locomotive record\n", stderr);
    return 1;
  }
  char filename[8] = "waldata";
  input(filename);

  GearState g;
  backset(g);
  incline(g);

  set_graph();
  picture();
  table(g);
  data(g);

  cleardevice();
  graphdefaults();
  wcore(g);

  std::string why;
  if (!write_results(results_name, *x, g, why)) {
    std::fflush(stdout);
    std::fprintf(stderr, "cannot write the results file \"%s\": %s\n", results_name,
                 why.c_str());
    return 1;
  }
  return 0;
}

// A solver that cannot go on ends the run: text screen, its message, one key.
int stop_for_solver(const SolverError& failure) {
  if (host().graphics_open()) closegraph();
  std::printf("%s", failure.what());
  std::printf("any key to quit");
  wait_for_key();
  return 1;
}

}  // namespace

int run_program() {
  try {
    return run_stages();
  } catch (const SolverError& failure) {
    return stop_for_solver(failure);
  }
}
