#pragma once

// Waits for one of the characters of pos_ans (upper-case letters or digits), either case,
// and returns it upper-cased.
int choose(const char* pos_ans);

// Typed entry into a field at (xpos, ypos) of the graphics screen; Enter on an empty
// field keeps the target.
void gtext(int n, int xpos, int ypos, char* text);
void gdouble(int xpos, int ypos, double* number);
void gint(int xpos, int ypos, int* number);

// Prompt and current value at (0, ypos), entry at (xpos, ypos), then the viewport cleared.
void swapd(const char* nam, int xpos, int ypos, double* nm);
void swapi(const char* nam, int xpos, int ypos, int* nm);
