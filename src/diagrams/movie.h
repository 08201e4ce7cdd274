#pragma once
#include "data/locodata.h"
#include "diagrams/movie_drawing.h"
#include "diagrams/movie_scale.h"
#include "gear/gear_state.h"

namespace diagrams {

// A frame of the moving picture as drawn on the framebuffer, and the scale it was drawn at.
struct MovieFrame {
  MovieDrawing drawing;
  MovieScale scale;
};

// Draws one frame: the port face (kept), then the guide lines, the gear and the valve. The
// gear in `g` is solved for `crank` (even, -360..360); valtrav[|crank|] is the valve's
// travel from its mean, xg the spindle pin G. Sets `m` up at run 1, crank 0. The caller
// holds the frame, then wipes it.
MovieFrame movie(const data::locodata& d, const gear::GearState& g, MovieScale& m, int run,
                 const double* valtrav, double xg, int crank);

// Draws a described frame onto the screen, each primitive in its colour and style; a gear
// with no scale is left out. Leaves the last primitive's colour and style.
void draw_movie(const MovieDrawing& frame, const MovieScale& m);

// Draws the frame's moving lines again in the background colour; the port face stays.
// Leaves colour 1 and solid lines.
void wipe_frame(const MovieFrame& frame);

}  // namespace diagrams
