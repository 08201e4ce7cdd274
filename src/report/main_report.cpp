/*
 * Takes care of the standard descriptors before anything else, then lets cli::batch_main call run,
 * which prints the parser's text and starts the report only when options came back.
 */
#include <cstdio>

#include "cli/command_line.h"
#include "platform/standard_descriptors.h"
#include "report/report.h"
#include "report/report_options.h"

namespace {

int run(int argc, char** argv) {
  auto parsed = report::parse_command_line(argc, argv);
  std::fputs(parsed.out.c_str(), stdout);
  std::fputs(parsed.err.c_str(), stderr);
  // Without options the parser has already settled the exit status.
  if (!parsed.options) return parsed.status;
  return report::run_report(*parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::open_standard_descriptors("walschaerts-report", true)) return cli::exit_bad_input;
  return cli::batch_main("walschaerts-report", run, argc, argv);
}
