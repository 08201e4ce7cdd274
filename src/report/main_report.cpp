#include <cstdio>
#include <exception>

#include "report/report.h"
#include "report/report_options.h"

namespace {

constexpr int failure_status = 2;

// Standard output is closed here so that a failure the last write did not show (a full
// disk, a lost connection) still ends the run with a failure.
int close_standard_output(int status) {
  if (std::fclose(stdout) != 0 && status == 0) {
    std::perror("walschaerts-report: cannot write standard output");
    return failure_status;
  }
  return status;
}

int run(int argc, char** argv) {
  report::ParsedCommandLine parsed = report::parse_command_line(argc, argv);
  std::fputs(parsed.out.c_str(), stdout);
  std::fputs(parsed.err.c_str(), stderr);
  if (!parsed.options) return parsed.status;
  return run_report(*parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
  int status;
  try {
    status = run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "walschaerts-report: %s\n", failure.what());
    status = failure_status;
  } catch (...) {
    std::fputs("walschaerts-report: stopped by an unexpected failure\n", stderr);
    status = failure_status;
  }
  return close_standard_output(status);
}
