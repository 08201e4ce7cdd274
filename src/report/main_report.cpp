#include <cstdio>

#include "report/report.h"
#include "report/report_options.h"

int main(int argc, char** argv) {
  ParsedCommandLine parsed = parse_command_line(argc, argv);
  std::fputs(parsed.out.c_str(), stdout);
  std::fputs(parsed.err.c_str(), stderr);
  if (!parsed.options) return parsed.status;
  return run_report(*parsed.options);
}
