/*
 * Runs a study of one notch, poses its gear at even crank steps through one revolution and writes
 * each frame's primitives as JSON. Parts whose shape never changes are sent once and the rest
 * frame by frame, matched to their parts by order alone. This relies on every frame describing the
 * same primitives in the same order. Faults travel as exceptions to the one outer call, which
 * turns them into a refusal.
 */
#include "page/picture_answer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>
#include <vector>

#include "cli/exit_status.h"
#include "cli/set_choice.h"
#include "diagrams/movie_drawing.h"
#include "diagrams/movie_scale.h"
#include "export/json_text.h"
#include "gear/turn_sense.h"
#include "numerics/solvers.h"
#include "page/request_refusal.h"
#include "page/study_request.h"
#include "platform/framebuffer.h"
#include "study/gear_pose.h"
#include "study/study.h"

namespace page {

namespace {

using diagrams::MovieDrawing;
using diagrams::MoviePart;
using diagrams::MoviePrimitive;
using gear::Point;
using Json = nlohmann::ordered_json;

// The crank degrees between two frames of the picture.
constexpr int picture_step = 2;

// There is no default case, so a compiler can warn when a new part has no name here. The return
// after the switch serves only a value outside those listed.
const char* part_name(MoviePart part) {
  switch (part) {
    case MoviePart::port_face:
      return "port-face";
    case MoviePart::line_of_stroke:
      return "line-of-stroke";
    case MoviePart::valve_line:
      return "valve-line";
    case MoviePart::trunnion_mark:
      return "trunnion-mark";
    case MoviePart::link_slot:
      return "link-slot";
    case MoviePart::connecting_rod:
      return "connecting-rod";
    case MoviePart::crank:
      return "crank";
    case MoviePart::return_crank:
      return "return-crank";
    case MoviePart::eccentric_rod:
      return "eccentric-rod";
    case MoviePart::link:
      return "link";
    case MoviePart::lift_arm:
      return "lift-arm";
    case MoviePart::radius_rod:
      return "radius-rod";
    case MoviePart::combination_lever:
      return "combination-lever";
    case MoviePart::union_link:
      return "union-link";
    case MoviePart::crosshead_arm:
      return "crosshead-arm";
    case MoviePart::pin_G:
      return "pin-G";
    case MoviePart::pin_D:
      return "pin-D";
    case MoviePart::pin_H:
      return "pin-H";
    case MoviePart::valve:
      return "valve";
  }
  return "";
}

const char* kind_name(MoviePrimitive::Kind kind) {
  switch (kind) {
    case MoviePrimitive::Kind::path:
      return "path";
    case MoviePrimitive::Kind::arc:
      return "arc";
    case MoviePrimitive::Kind::circle:
      return "circle";
  }
  return "";
}

// The mask keeps the value within six hexadecimal digits, so that "#", the digits and the closing
// nul exactly fill the eight bytes.
std::string colour(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", platform::Framebuffer::rgb(index) & 0xFFFFFFu);
  return text;
}

// The numbers made here are also what decides whether a part is still, so whatever can move in a
// primitive has to be among them.
Json shape_of(const MovieDrawing& frame, const MoviePrimitive& p) {
  Json shape = Json::array();
  if (p.kind == MoviePrimitive::Kind::path) {
    for (Point point : frame.gear_points(p)) {
      shape.push_back(point.x);
      shape.push_back(point.y);
    }
  } else if (p.kind == MoviePrimitive::Kind::arc) {
    shape = {p.start.x, p.start.y, p.radius, p.from, p.to};
  } else {
    shape = {p.start.x, p.start.y, p.radius};
  }
  return shape;
}

// Describes what is sent once for a part. The caller passes the first frame only, so colour,
// dashes and pen moves are taken to hold for the whole revolution.
Json part_of(const MovieDrawing& frame, const MoviePrimitive& p) {
  Json moves = Json::array();
  std::span<const diagrams::PenStep> steps = frame.steps_of(p);
  // What is kept is the index of a step: a path whose first and fourth steps are moves gives [0,
  // 3].
  for (std::size_t k = 0; k < steps.size(); ++k)
    if (steps[k].kind == diagrams::PenStep::Kind::move_by) moves.push_back(k);
  return {{"part", part_name(p.part)},  {"kind", kind_name(p.kind)}, {"gear", p.on_gear},
          {"colour", colour(p.colour)}, {"dashed", p.dashed},        {"moves", moves}};
}

// The screen's rows and columns that a frame reaches.
struct Reach {
  // The box starts as the full width from 0 to 640 and the single row of the stroke line. It can
  // only grow from there, so a small gear still gets the whole width.
  double min_x = 0, min_y = diagrams::stroke_row, max_x = 640, max_y = diagrams::stroke_row;
  void add(Point p) {
    // One infinite coordinate would stretch the box without end and leave no usable view.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  void add(const MovieDrawing& frame, const diagrams::MovieScale& m) {
    for (const MoviePrimitive& p : frame.primitives) {
      if (p.kind == MoviePrimitive::Kind::path) {
        for (Point point : frame.screen_points(p, m)) add(point);
      } else if (p.kind == MoviePrimitive::Kind::arc) {
        // An arc is measured at its two ends and its middle: one from 80 to 100 degrees adds the
        // points at 80, 90 and 100. The angles are turned into radians for the call.
        for (double a : {p.from, (p.from + p.to) / 2, p.to})
          add(diagrams::on_screen(m, p.start, p.radius, a * std::numbers::pi / 180));
      } else {
        Point c = diagrams::on_screen(m, p.start);
        // The radius is in pixels already, so it is applied after the centre has been put on the
        // screen. Two opposite corners of the square around the circle are enough to bound it.
        add({c.x - p.radius, c.y - p.radius});
        add({c.x + p.radius, c.y + p.radius});
      }
    }
  }
};

// `target`: the mean cut-off the notch was found for, NaN for a notch given as an angle.
Json picture(const study::Results& results, double target) {
  const data::locodata& set = results.set;
  double angle = results.notches.front().events.angle;
  diagrams::MovieScale m;
  // The scale is set once from the set and shared by all frames, so that a part at rest keeps the
  // same numbers throughout.
  diagrams::movie_setup(set, m);
  study::PosedGear gear(set);
  int sense = gear::turn_sense(angle);
  std::vector<gear::GearPose> poses;
  std::vector<MovieDrawing> frames;
  // Gives 180 frames, at 0, 2, ... 358 degrees; 360 is left out as it would repeat the first. A
  // sense of -1 runs the crank the other way: 0, -2, ... -358.
  for (int turned = 0; turned < 360; turned += picture_step) {
    poses.push_back(gear.pose(angle, sense * turned));
    frames.push_back(diagrams::describe_movie(set, m, poses.back()));
  }

  // A part is still when its shape is the same in every frame: it is given once.
  const MovieDrawing& first = frames.front();
  std::size_t count = first.primitives.size();
  std::vector<Json> shapes(count);
  std::vector<bool> still(count, true);
  for (std::size_t k = 0; k < count; ++k) {
    shapes[k] = shape_of(first, first.primitives[k]);
    // The comparison is exact, so the slightest difference in one frame makes the part a moving
    // one. Once that is known, its other frames are not built for comparison.
    for (const MovieDrawing& frame : frames)
      if (still[k] && shape_of(frame, frame.primitives[k]) != shapes[k]) still[k] = false;
  }
  Json parts = Json::array();
  for (std::size_t k = 0; k < count; ++k) {
    Json part = part_of(first, first.primitives[k]);
    // The presence of "still" is what tells the reader that the part has no entry in the frames'
    // shapes.
    if (still[k]) part["still"] = shapes[k];
    parts.push_back(part);
  }
  Reach reach;
  Json shown = Json::array();
  for (std::size_t f = 0; f < frames.size(); ++f) {
    reach.add(frames[f], m);
    Json moving = Json::array();
    // Still parts are skipped without a gap: if the first part is still and the next two move,
    // shapes[0] belongs to the second part.
    for (std::size_t k = 0; k < count; ++k)
      if (!still[k]) moving.push_back(shape_of(frames[f], frames[f].primitives[k]));
    shown.push_back(
        {{"crank", poses[f].crank}, {"valve_travel", poses[f].valve_travel}, {"shapes", moving}});
  }
  constexpr double margin = 8;
  Json answer = {{"status", cli::exit_done}, {"angle", angle}};
  // JSON has no NaN, so the member is left out instead.
  if (!std::isnan(target)) answer["cutoff_target"] = target;
  answer["step"] = picture_step;
  answer["screen"] = {{"scale", m.scale}, {"offset", m.offset}, {"row", diagrams::stroke_row}};
  // Rounds outwards to whole pixels, and the size is taken from the rounded corner. A reach of 0
  // to 640 with the margin of 8 gives left -8 and width 656.
  double left = std::floor(reach.min_x - margin), top = std::floor(reach.min_y - margin);
  answer["view"] = {left, top, std::ceil(reach.max_x + margin) - left,
                    std::ceil(reach.max_y + margin) - top};
  answer["parts"] = parts;
  answer["frames"] = shown;
  return answer;
}

// The count of notches is checked before a set is loaded or a study run, and the picture relies on
// it when it takes the first notch. A design in the request is used in preference to a data file's
// set.
std::string answer(StudyRequest request) {
  study::Definition& definition = request.definition;
  if (definition.angles.size() != 1)
    return refusal(cli::exit_bad_input, "the moving picture shows one notch, " +
                                            std::to_string(definition.angles.size()) +
                                            " were given");
  definition.set =
      request.design ? *request.design : cli::set_to_use(request.datafile, request.set);
  if (definition.set.ro == 0 && !definition.ro_criterion)
    return refusal(cli::exit_bad_input, "the set has ro 0; choose how to compute it");
  study::Results results = study::run(definition);
  // NaN stands for no target. The list may be empty, or its first item may be unset, so both are
  // tested before the value is read.
  double target = std::nan("");
  if (!definition.cutoff_targets.empty() && definition.cutoff_targets.front())
    target = *definition.cutoff_targets.front();
  // A solver that gives up while posing is passed on as a GearFailure, which is answered with the
  // status for a gear that cannot be assembled. As a plain exception it would be answered as bad
  // input.
  try {
    return exports::json_text(picture(results, target), -1);
  } catch (const numerics::SolverError& failure) {
    throw study::GearFailure("while posing the gear", failure.what());
  }
}

}  // namespace

// The request is read inside the try as well, so a malformed one gets a refusal like later
// failures do.
std::string answer_picture(const std::string& request) {
  try {
    return answer(read_study_request(request));
  } catch (...) {
    return refusal_of_caught("the picture could not be made");
  }
}

}  // namespace page
