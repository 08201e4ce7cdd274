#pragma once
#include <optional>
#include <ostream>

#include "study/gear_pose.h"

namespace exports {

// The length of one revolution of the animation, in seconds.
inline constexpr double motion_revolution_seconds = 4;

// The moving picture of the interactive program as an animated SVG, for one lift-arm angle:
// the same 640 x 480 screen, scales, colours and parts, in vector form (coordinates not
// rounded to pixels), turning once every motion_revolution_seconds for ever. The crank goes
// round by 2 degrees a frame as in the picture, and each moving part carries one SMIL
// animation through those frames; the first frame is crank 0. No script is needed.
// The title names the mean cut-off the angle was found for, when it was. Throws SolverError
// from the gear.
void write_svg_motion(std::ostream& out, study::PosedGear& gear, double lift_arm_angle,
                      std::optional<double> cutoff_target = std::nullopt);

}  // namespace exports
