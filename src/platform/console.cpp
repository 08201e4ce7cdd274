#include "platform/console.h"

#include <cstdio>

#include "platform/host.h"

namespace platform {

namespace {

int foreground = 7;
int background = 0;

// The PC text palette (black, blue, green, cyan, red, magenta, brown, light grey) in the
// order of the ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void write_colours() {
  if (!host().styled_console()) return;
  int fg = foreground & 15;
  int bg = background & 15;
  int fg_code = (fg < 8 ? 30 : 90) + ansi_of_pc[fg & 7];
  int bg_code = (bg < 8 ? 40 : 100) + ansi_of_pc[bg & 7];
  std::printf("\x1b[0;%d;%dm", fg_code, bg_code);
}

bool printable(int code) { return code >= 32 && code <= 126; }

}  // namespace

void textcolor(int colour) {
  foreground = colour & 15;
  write_colours();
}

void textbackground(int colour) {
  background = colour & 15;
  write_colours();
}

void clrscr() {
  if (host().styled_console()) {
    write_colours();
    std::fputs("\x1b[2J\x1b[H", stdout);
  } else {
    std::putchar(12);
  }
  std::fflush(stdout);
}

int getch() {
  std::fflush(stdout);
  return host().read_key();
}

// A special key is two codes, 0 and its scan code; an "any key" wait takes both, so the
// scan code does not turn up as a character at the next question.
void wait_for_key() {
  if (getch() == 0) getch();
}

void discard_waiting_keys() {
  while (kbhit()) getch();
}

int kbhit() { return host().key_waiting() ? 1 : 0; }

void delay(unsigned milliseconds) {
  std::fflush(stdout);
  host().wait(milliseconds);
}

int toupper_key(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

std::string console_read_line() {
  std::string line;
  for (;;) {
    int key = getch();
    if (key == 13) {
      std::putchar('\n');
      std::fflush(stdout);
      return line;
    }
    if (key == 0) {
      getch();  // the scan code of a cursor or function key: no character to enter
      continue;
    }
    if (key == 8 || key == 127) {
      if (line.empty()) continue;
      line.pop_back();
      // As typed: the Backspace itself on a plain transcript, an erase on a terminal.
      std::fputs(host().styled_console() ? "\b \b" : "\b", stdout);
      continue;
    }
    if (!printable(key)) continue;
    line.push_back(static_cast<char>(key));
    std::putchar(key);
  }
}

}  // namespace platform
