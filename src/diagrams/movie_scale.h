#pragma once
#include <cmath>

#include "data/locodata.h"
#include "gear/pose.h"

namespace diagrams {

// The figures of the moving picture that stay from frame to frame, worked out from the
// current record at the first frame of the first lift-arm angle (run 1, crank 0). The run
// loop owns one for its whole run, so every angle is drawn at the scale of the first.
struct MovieScale {
  double beta = 0;    // degrees, the slot's half angle; NaN when the lap cannot give it
  double scale = 0;   // pixels per unit, gear
  double scale2 = 0;  // pixels per unit, valve (a port is 30 pixels wide)
  double posn_g = 0;  // x the valve line is centred on
  double offset = 0;  // added to every gear x before scaling
};

// The set-up of `m` from set `d`.
void movie_setup(const data::locodata& d, MovieScale& m);

// The screen's row of the line of stroke.
inline constexpr double stroke_row = 200;

// A gear point on the screen, not yet truncated to a pixel: the span from x = -(2 ab + cs)
// to db + 2 ab fills the 640 columns, the line of stroke lies on row 200, up is up.
inline gear::Point on_screen(const MovieScale& m, gear::Point p) {
  return {(p.x + m.offset) * m.scale, stroke_row - p.y * m.scale};
}

// The point at `angle` (radians) on the circle of `radius` about `centre`, on the screen.
inline gear::Point on_screen(const MovieScale& m, gear::Point centre, double radius, double angle) {
  return {(radius * std::cos(angle) + m.offset + centre.x) * m.scale,
          stroke_row - (radius * std::sin(angle) + centre.y) * m.scale};
}

// A step in the gear's frame as a step on the screen.
inline gear::Point step_on_screen(const MovieScale& m, gear::Point step) {
  return {step.x * m.scale, -step.y * m.scale};
}

// With 4 ab + db + cs = 0 there is no scale: the gear and its guide lines are left out.
inline bool gear_drawable(const MovieScale& m) {
  return std::isfinite(m.scale) && std::isfinite(m.offset);
}

}  // namespace diagrams
