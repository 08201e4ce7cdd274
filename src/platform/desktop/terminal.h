#pragma once

namespace platform {

// The terminal the program was started from. Raw mode (no line editing, no echo, Enter as
// CR) is switched on and off here only; the way back is registered before anything
// changes, so a normal end, exit(), SIGINT, SIGTERM, SIGHUP and SIGQUIT all leave the
// terminal as it was found. Signals still reach the program: Ctrl-C stops it. Ctrl-Z
// gives the shell a sane terminal and raw mode comes back on when the program resumes.

// Registers the restore (atexit and signals) and, when standard input is a terminal,
// switches it to raw mode. Returns true when raw mode is on.
bool terminal_take_over();
// Puts back the settings found by terminal_take_over (dropping keys typed and not read)
// and, on a terminal, the default colours. Harmless when nothing was changed or everything is back
// already. Async-signal-safe.
void terminal_restore();

}  // namespace platform
