#pragma once
#include <string>

#include "study/results.h"

namespace exports {

// The diagram screen of the interactive program for up to five angles: the grid, the ovals
// and the rows of valve events, each row headed by its angle as typed; written as a PNG.
// Drawn on the graphics screen.
void draw_screen_picture(const study::Results& report);

}  // namespace exports
