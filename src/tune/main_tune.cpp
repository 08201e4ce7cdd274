/*
 * Parses the command line, prints what the parser produced, and runs the tuner only when options
 * came back; otherwise the parser's own status is returned.
 */
#include <cstdio>

#include "cli/command_line.h"
#include "platform/standard_descriptors.h"
#include "tune/tune.h"
#include "tune/tune_options.h"

namespace {

int run(int argc, char** argv) {
  auto parsed = tune::parse_tune_command_line(argc, argv);
  std::fputs(parsed.out.c_str(), stdout);
  std::fputs(parsed.err.c_str(), stderr);
  if (!parsed.options) return parsed.status;
  return tune::run_tune(*parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first, since run writes to both standard output and standard error.
  if (!platform::open_standard_descriptors("walschaerts-tune", true)) return cli::exit_bad_input;
  return cli::batch_main("walschaerts-tune", run, argc, argv);
}
