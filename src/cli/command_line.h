#pragma once
#include <optional>
#include <string>

#include "cli/exit_status.h"

// What the batch programs (the report and the tuner) share about their way out.
namespace cli {

// The outcome of reading a command line: either options to run, or an exit status with
// the text to print (help and version to standard output, errors to standard error).
template <class Options>
struct ParsedLine {
  std::optional<Options> options;
  int status = exit_done;
  std::string out;
  std::string err;
};

// Flushes standard output and says on standard error, named by `program`, when anything
// written to it so far was lost; false then. Clear errno before the writes to have the
// reason of a write that failed before the flush.
bool standard_output_written(const char* program);

// The whole of a batch program's main: `run` with its arguments, any exception that
// escapes it turned into a message on standard error and exit_bad_input, and standard
// output closed at the end so that a failure the last write did not show (a full disk, a
// lost connection) still ends the run with a failure.
int batch_main(const char* program, int (*run)(int, char**), int argc, char** argv);

}  // namespace cli
