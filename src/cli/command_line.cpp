/*
 * Runs a batch program and makes output lost on the way to standard output end in a message and a
 * failing status. batch_main turns exceptions into exit_bad_input, then closes the stream.
 * standard_output_written makes a like check during the run, leaving it open.
 */
#include "cli/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace cli {

namespace {

void say_standard_output_lost(const char* program, int error) {
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
               error != 0 ? std::strerror(error) : "a write failed");
}

int close_standard_output(const char* program, int status) {
  errno = 0;
  bool lost = std::ferror(stdout) != 0;
  if (std::fclose(stdout) != 0) lost = true;
  // A status that already tells of a failure is kept, and the lost output then goes unreported.
  if (lost && status == 0) {
    say_standard_output_lost(program, errno);
    return exit_bad_input;
  }
  return status;
}

}  // namespace

bool standard_output_written(const char* program) {
  int earlier = errno;  // what a failed write before this flush left, if the caller cleared it
  errno = 0;
  // ferror also catches a write that failed before this flush.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  say_standard_output_lost(program, errno != 0 ? errno : earlier);
  return false;
}

int batch_main(const char* program, int (*run)(int, char**), int argc, char** argv) {
  int status;
  try {
    status = run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", program, failure.what());
    status = exit_bad_input;
  } catch (...) {
    std::fprintf(stderr, "%s: stopped by an unexpected failure\n", program);
    status = exit_bad_input;
  }
  return close_standard_output(program, status);
}

}  // namespace cli
