#pragma once

// The exit statuses of the batch programs (the report and the tuner), one table for both.
namespace cli {

// The run did what it was asked; for the tuner also when nothing better was found.
inline constexpr int exit_done = 0;
// The command line cannot be run, or an input or an output failed.
inline constexpr int exit_bad_input = 2;
// The gear cannot be assembled.
inline constexpr int exit_gear_fails = 3;
// The set was saved into the data file, but standard output failed: saving it again would
// save it twice.
inline constexpr int exit_saved_output_failed = 4;
// Stopped early by Ctrl-C, with the result found so far reported (128 + SIGINT, as a shell
// reports it).
inline constexpr int exit_interrupted = 130;

}  // namespace cli
