#pragma once
#include <optional>
#include <ostream>

#include "data/unit.h"
#include "study/gear_pose.h"

namespace exports {

// How the animation runs and what it shows beside the gear.
struct SvgMotionRequest {
  int step = 1;                 // crank degrees a frame, a divisor of 360
  double seconds_per_turn = 4;  // the length of one revolution
  bool labels = false;          // each pin's letter beside it
  data::Unit unit = data::Unit::none;
  std::optional<double> cutoff_target =
      std::nullopt;  // the title names it, when the angle was found for it
};

// The moving picture of the interactive program as an animated SVG, for one lift-arm angle,
// in drawing units: the viewBox is in the set's lengths (y downwards, so a gear point (x, y)
// stands at (x, -y)), the gear as the picture draws it, and the valve over its ports in a
// band of its own below the gear at the same scale, its port width the set's pw. A scale bar
// names the unit, and a readout gives the crank angle of each frame. The crank goes round by
// `step` degrees a frame, and each moving part carries one SMIL animation through those
// frames, turning once every seconds_per_turn for ever; the first frame is crank 0. No script
// is needed. Throws SolverError from the gear.
void write_svg_motion(std::ostream& out, study::PosedGear& gear, double lift_arm_angle,
                      const SvgMotionRequest& request = {});

// Where the valve band (the group "valve-band", whose transform does it) puts a point the
// picture places in pixels (the port face and the valve), in the SVG's units: column 320 of
// the screen at x = `centre`, row 340 (the top of the valve's heads) at y = `top`, a port
// of 30 pixels the set's pw wide.
struct ValveBand {
  double centre = 0, top = 0, units_per_pixel = 0;
  gear::Point at(gear::Point pixel) const {
    return {centre + (pixel.x - 320) * units_per_pixel, top + (pixel.y - 340) * units_per_pixel};
  }
};

}  // namespace exports
