#include "platform/desktop/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace platform {

namespace {

termios saved{};
termios raw{};
volatile std::sig_atomic_t raw_active = 0;
volatile std::sig_atomic_t colours_pending = 0;
bool hooks_installed = false;

constexpr int restoring_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

bool ignored(int signal_number) {
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  return previous.sa_handler == SIG_IGN;
}

// Put the terminal back, then let the signal do what it would have done to us anyway.
extern "C" void restore_and_reraise(int signal_number) {
  terminal_restore();
  set_handler(signal_number, SIG_DFL);
  std::raise(signal_number);
}

extern "C" void raw_again(int) {
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) raw_active = 1;
  if (isatty(STDOUT_FILENO)) colours_pending = 1;
}

extern "C" void restore_and_stop(int) {
  terminal_restore();
  set_handler(SIGCONT, raw_again);
  set_handler(SIGTSTP, SIG_DFL);
  // The handler runs with SIGTSTP blocked; unblock it so the stop happens here and now.
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  std::raise(SIGTSTP);
  // Runs again here after SIGCONT: be ready for the next Ctrl-Z.
  set_handler(SIGTSTP, restore_and_stop);
}

extern "C" void restore_at_exit() { terminal_restore(); }

void install_hooks(bool raw_mode) {
  if (hooks_installed) return;
  hooks_installed = true;
  std::atexit(restore_at_exit);
  for (int signal_number : restoring_signals) {
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (!ignored(signal_number)) set_handler(signal_number, restore_and_reraise);
  }
  if (raw_mode && !ignored(SIGTSTP)) set_handler(SIGTSTP, restore_and_stop);
}

}  // namespace

bool terminal_take_over() {
  if (raw_active) return true;
  bool raw_mode = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (isatty(STDOUT_FILENO)) colours_pending = 1;
  if (raw_mode) {
    raw = saved;
    // Keys one at a time without echo; ISIG stays so Ctrl-C still interrupts; no ICRNL so
    // Enter arrives as 13 as it does on a PC keyboard.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
  }
  // The way back goes in before the terminal changes, so no moment is left unguarded.
  install_hooks(raw_mode);
  if (!raw_mode) return false;
  raw_active = 1;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    raw_active = 0;
    return false;
  }
  return true;
}

void terminal_restore() {
  if (colours_pending) {
    colours_pending = 0;
    // Default colours and a visible cursor, whatever the program last set, and a fresh
    // line: the dialogue's last prompt has no line end, and the shell's prompt should not
    // be run on after it.
    static const char reset[] = "\x1b[0m\x1b[?25h\r\n";
    ssize_t written = write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)written;
  }
  if (!raw_active) return;
  raw_active = 0;
  // Keys typed during the run and never read are dropped, so none reaches the shell.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

}  // namespace platform
