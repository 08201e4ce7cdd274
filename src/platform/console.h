#pragma once
#include <string>

namespace platform {

// The text console and the keyboard. Text goes out through std::printf / std::puts on
// standard output; these add colours, clearing, keys and the millisecond wait.

void textcolor(int colour);
void textbackground(int colour);
void clrscr();                // whole screen in the current colours, cursor top-left
int getch();                  // waits for a key, no echo (flushes standard output first)
int kbhit();                  // non-zero while a key is waiting
void wait_for_key();          // "any key": one key, both codes of a special key taken
void discard_waiting_keys();  // throws away every key typed ahead
void delay(unsigned milliseconds);
int toupper_key(int code);  // letters to upper case, other codes unchanged

// The console's line input, echoed as typed, Backspace editing, ended by Enter
// (which is echoed as a line end). Returns the line without its end.
std::string console_read_line();

}  // namespace platform
