#pragma once
#include <string>

namespace page {

// The moving picture of one notch of a design, for the page to draw frame by frame: the
// request is a study's (page/study_request.h) of one notch, given as an angle or as a
// cut-off; the answer is every frame of one revolution, the crank stepping as the picture
// steps it, each frame the moving picture's own primitives (diagrams/movie_drawing.h) as the
// screen, the animated SVG and the CAD drawing draw them. Done:
//   {"status": 0, "angle": the lift-arm angle (found, for a cut-off), "cutoff_target": when
//    one was asked, "step": crank degrees a frame,
//    "screen": {"scale", "offset", "row"}: a gear point (x, y) stands on the screen at
//      ((x + offset) scale, row - y scale),
//    "view": [left, top, width, height]: the screen's box that every frame stays in,
//    "parts": [{"part": "connecting-rod", "kind": "path"|"arc"|"circle", "gear": true when
//      its points are the gear's (in the set's unit) rather than the screen's pixels,
//      "colour": "#0000AA", "dashed": false, "moves": the steps of a path the pen moves
//      without drawing, "still": the shape when it is the same in every frame}, ...],
//    "frames": [{"crank", "valve_travel", "shapes": one shape for each part that moves, in
//      the order of "parts"}, ...]}
// A shape is a path's points [x0, y0, x1, y1, ...], an arc's [centre x, centre y, radius,
// from, to] (degrees anticlockwise in the gear's frame) or a circle's [centre x, centre y,
// radius in pixels]. Not done: {"status": 2 or 3, "error": ...} as the study's answer says.
std::string answer_picture(const std::string& request);

}  // namespace page
