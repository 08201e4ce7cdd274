#pragma once
#include "data/locodata.h"
#include "gear/gear_state.h"

namespace diagrams {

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

// The set-up of `m` from set `d`.
void movie_setup(const data::locodata& d, MovieScale& m);

// The values one frame draws, worked out before its first line. It refers to the set, the
// gear and the scale it was drawn from, which must stay as they are until it is wiped.
struct MovieFrame {
  const data::locodata& d;
  const MovieScale& m;
  const gear::GearState& g;
  double xg;
  double xd;     // crosshead
  double v;      // valve travel
  double alpha;  // degrees, direction from Z to P
  double xj, yj;
};

// Draws one frame: the port face (kept), then the guide lines, the gear and the valve. The
// gear in `g` is solved for `crank` (even, -360..360); valtrav[|crank|] is the valve's
// travel from its mean, xg the spindle pin G. The caller holds the frame, then wipes it.
MovieFrame movie(const data::locodata& d, const gear::GearState& g, MovieScale& m, int run,
                 const double* valtrav, double xg, int crank);

// Draws the frame's moving lines again in the background colour; the port face stays.
// Leaves colour 1 and solid lines.
void wipe_frame(const MovieFrame& f);

}  // namespace diagrams
