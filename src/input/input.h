#pragma once

namespace input {

// Waits for one of the characters of pos_ans (upper-case letters or digits), either case,
// and returns it upper-cased.
int choose(const char* pos_ans);

// Typed entry into a field at (xpos, ypos) of the graphics screen, in the current colour,
// with Backspace and no cursor; keys typed ahead are thrown away, special keys ignored.
// Enter on an empty field keeps the target. gtext takes at most n characters from "0" to
// "z"; gdouble and gint at most 10, the last of them ending the entry at once. The text is
// read as far as it forms a number; an integer beyond an int is held at INT_MIN / INT_MAX.
void gtext(int n, int xpos, int ypos, char* text);
void gdouble(int xpos, int ypos, double* number);
void gint(int xpos, int ypos, int* number);

// Prompt and current value at (0, ypos), entry at (xpos, ypos), then the viewport cleared.
void swapd(const char* nam, int xpos, int ypos, double* nm);
void swapi(const char* nam, int xpos, int ypos, int* nm);

}  // namespace input
