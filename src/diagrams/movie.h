#pragma once
#include "gear/gear_state.h"

// The figures of the moving picture that stay from frame to frame, worked out from the
// current record at the first frame of the first lift-arm angle (run 1, crank 0). The run
// loop owns one for its whole run, so every angle is drawn at the scale of the first.
struct MovieScale {
  double xq = 0, yq = 0;  // weighshaft Q
  double yc = 0;          // union link pin C
  double xp = 0, yp = 0;  // link trunnion P
  double beta = 0;        // degrees, half the link arc drawn; NaN when the lap cannot give it
  double scale = 0;       // pixels per unit, gear
  double scale2 = 0;      // pixels per unit, valve (a port is 30 pixels wide)
  double posn_g = 0;      // x the valve line is centred on
  double ej = 0;          // E to the radius rod's tail J
  double offset = 0;      // added to every gear x before scaling
};

// The set-up of `m` from the current record.
void movie_setup(MovieScale& m);

// One frame: the port face (kept), then the guide lines, the gear and the valve, held for
// 20 ms and wiped in the background colour. The gear in `g` is solved for `crank` (even,
// -360..360); valtrav[|crank|] is the valve's travel from its mean, xg the spindle pin G.
// Leaves colour 1 and solid lines.
void movie(GearState& g, MovieScale& m, int run, const double* valtrav, double xg, int crank);
