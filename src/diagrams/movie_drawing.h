#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "data/locodata.h"
#include "diagrams/movie_scale.h"
#include "gear/pose.h"

namespace diagrams {

// The parts of the moving picture, in the order one frame draws them.
enum class MoviePart {
  port_face,
  line_of_stroke,
  valve_line,
  trunnion_mark,
  link_slot,
  connecting_rod,
  crank,
  return_crank,
  eccentric_rod,
  link,
  lift_arm,
  radius_rod,
  combination_lever,
  union_link,
  crosshead_arm,
  pin_G,
  pin_D,
  pin_H,
  valve,
};

// Where the pen of a path goes from where it stands. A step `by` is taken as a whole: on the
// framebuffer it is truncated to pixels on its own, not as the difference of two ends.
struct PenStep {
  enum class Kind { line_to, line_by, move_by, line_to_rim };
  Kind kind;
  gear::Point point;             // line_to: the end; line_by, move_by: the step; rim: the centre
  double radius = 0, angle = 0;  // line_to_rim: the point at angle (radians) on this circle
};

// One thing drawn. Its coordinates are in the gear's frame (the set's unit, put on the screen
// by the MovieScale) or, for what the picture places by pixels (the guide lines' ends, the
// valve and its port face), on the screen itself.
struct MoviePrimitive {
  enum class Kind { path, arc, circle };
  Kind kind;
  MoviePart part;
  bool on_gear;  // in the gear's frame, else screen pixels
  int colour;    // of the screen's palette
  bool dashed;
  gear::Point start;  // path: where the pen goes down; arc and circle: the centre
  std::size_t first_step = 0, step_count = 0;  // path: its steps in MovieDrawing::steps
  double radius = 0;        // arc: in the frame's unit; circle: pixels, in either frame
  double from = 0, to = 0;  // arc: degrees anticlockwise from +x, from below to above
};

// One frame of the moving picture as a list of primitives in the order drawn, which the
// framebuffer, the animated SVG and the CAD drawing each draw in their own way.
struct MovieDrawing {
  std::vector<MoviePrimitive> primitives;
  std::vector<PenStep> steps;

  // The part's primitive, or null when the frame has none (a link with no half angle has no
  // slot, a valve with no scale is not drawn).
  const MoviePrimitive* find(MoviePart part) const;
  std::span<const PenStep> steps_of(const MoviePrimitive& path) const {
    return {steps.data() + path.first_step, path.step_count};
  }
  // Where the pen stands at the start of a gear path and after each of its steps, in the
  // gear's frame.
  std::vector<gear::Point> gear_points(const MoviePrimitive& path) const;
  // The same on the screen, untruncated: a gear path's points each through the scale.
  std::vector<gear::Point> screen_points(const MoviePrimitive& path, const MovieScale& m) const;
};

// The frame of `pose` on the picture of scale `m` (set up for `set`): the port face, the
// guide lines (red, dashed), the gear and the valve (blue). The valve stands off its place at
// travel 0 by valve_shift.
MovieDrawing describe_movie(const data::locodata& set, const MovieScale& m,
                            const gear::GearPose& pose);

// How far the valve stands on the screen from its place at travel 0, in pixels: with the
// travel for a piston valve, against it for a slide valve.
double valve_shift(const data::locodata& set, const MovieScale& m, double valve_travel);

}  // namespace diagrams
