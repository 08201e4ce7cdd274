/*
 * Draws the frames of a moving picture and takes them off again. movie works out the pose, has it
 * described as a list of primitives, draws the list and hands it back with a copy of the scale;
 * wipe_frame later draws that list in the background colour. Both go through draw_primitive, so
 * the wiping lines fall on the same pixels as the drawn ones.
 */
#include "diagrams/movie.h"

#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/pixel.h"

namespace diagrams {

namespace {

int px(double length) { return platform::to_pixel(length); }

// On the screen, untruncated: a gear point through the scale, a screen point as it is.
gear::Point place(const MovieScale& m, bool on_gear, gear::Point p) {
  return on_gear ? on_screen(m, p) : p;
}

void draw_path(const MovieDrawing& frame, const MoviePrimitive& path, const MovieScale& m) {
  gear::Point start = place(m, path.on_gear, path.start);
  platform::moveto(px(start.x), px(start.y));
  for (const PenStep& step : frame.steps_of(path)) {
    gear::Point p = step.point;
    switch (step.kind) {
      case PenStep::Kind::line_to:
        p = place(m, path.on_gear, p);
        platform::lineto(px(p.x), px(p.y));
        break;
      case PenStep::Kind::line_to_rim:
        p = on_screen(m, p, step.radius, step.angle);
        platform::lineto(px(p.x), px(p.y));
        break;
      case PenStep::Kind::line_by:
      case PenStep::Kind::move_by:
        // A step takes only the scale and the flip of y; adding the offset, as for a point, would
        // shift the pen sideways.
        if (path.on_gear) p = step_on_screen(m, p);
        if (step.kind == PenStep::Kind::line_by)
          platform::linerel(px(p.x), px(p.y));
        else
          platform::moverel(px(p.x), px(p.y));
        break;
    }
  }
}

void draw_primitive(const MovieDrawing& frame, const MoviePrimitive& p, const MovieScale& m) {
  // Without a finite scale the gear's coordinates would be infinite or NaN, so they must not reach
  // the pixel conversion.
  if (p.on_gear && !gear_drawable(m)) return;
  switch (p.kind) {
    case MoviePrimitive::Kind::path:
      draw_path(frame, p, m);
      break;
    case MoviePrimitive::Kind::arc: {
      gear::Point centre = on_screen(m, p.start);
      platform::arc(px(centre.x), px(centre.y), px(p.from), px(p.to), px(p.radius * m.scale));
      break;
    }
    case MoviePrimitive::Kind::circle: {
      gear::Point centre = place(m, p.on_gear, p.start);
      platform::circle(px(centre.x), px(centre.y), px(p.radius));
      break;
    }
  }
}

}  // namespace

// The set-up takes the scale of run 1 at crank 0; the pose's valve travel is the table's.
MovieFrame movie(const data::locodata& d, const gear::GearState& g, MovieScale& m, int run,
                 const double* valtrav, double xg, int crank) {
  // Later calls use m as this one left it, so run 1, crank 0 has to come first.
  if (run == 1 && crank == 0) movie_setup(d, m);
  gear::GearPose pose = gear::pose_of(d, g, 0, crank, xg, 0);
  // Has to precede describe_movie, which places the valve by this travel.
  pose.valve_travel = valtrav[gear::table_entry(crank)];
  MovieFrame frame{describe_movie(d, m, pose), m};
  draw_movie(frame.drawing, m);
  return frame;
}

void draw_movie(const MovieDrawing& frame, const MovieScale& m) {
  for (const MoviePrimitive& p : frame.primitives) {
    platform::setcolor(p.colour);
    platform::setlinestyle(p.dashed ? platform::DASHED_LINE : platform::SOLID_LINE, 1, 1);
    draw_primitive(frame, p, m);
  }
}

// The same lines once more in the background colour, all solid; the port face stays.
void wipe_frame(const MovieFrame& frame) {
  platform::setcolor(platform::light_grey);
  // A solid line covers a dashed one wherever its dashes fell.
  platform::setlinestyle(platform::SOLID_LINE, 1, 1);
  for (const MoviePrimitive& p : frame.drawing.primitives)
    if (p.part != MoviePart::port_face) draw_primitive(frame.drawing, p, frame.scale);
  platform::setcolor(platform::blue);
}

}  // namespace diagrams
