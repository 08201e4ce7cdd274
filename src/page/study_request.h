#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

#include "data/locodata.h"
#include "data/unit.h"
#include "page/motion_files.h"
#include "study/definition.h"

namespace page {

// What the answer carries besides the study's figures: the report as text, CSV and JSON,
// the chart of the ovals as SVG, each notch's oval points, and each notch's poses (every
// joint at every crank degree).
struct Wanted {
  bool text = false;
  bool csv = false;
  bool json = false;
  bool svg = false;
  bool ovals = false;
  bool poses = false;
  bool drawing = false;  // the dimension drawing of the set studied (page/dimension_drawing.h)
  bool fields = false;   // the field table: each length's name, meaning, sign and rule
};

// One request of the page: the set (a data file in the module's file system and the choice
// of its set, as the command line gives them; no data file: the built-in set), the study
// of it, and what to send back.
struct StudyRequest {
  std::string datafile;
  std::string set;
  std::optional<data::locodata> design;  // a set given in the request itself, as a form holds it
  study::Definition definition;
  data::Unit unit = data::Unit::none;  // labels the renderings' lengths, as --unit does
  Wanted wanted;
  MotionFiles files;  // the gear's motion for CAD and animation, as the report writes it
};

// A request that cannot be run as it stands; what() says why, in the page's words.
// `field` names the design's field at fault, when one is.
class RequestFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  RequestFault(const std::string& why, std::string at) : std::runtime_error(why), field(at) {}
  std::string field;
};

// Reads a request's JSON text:
//   {"datafile": PATH, "set": "N|TITLE",
//    "angles": [15, 0, -15] or "15,25%,-15" (an item with % the notch of that mean cut-off),
//    "sweep": "FROM:TO:STEP" (in angle, or in cut-off: "10%:40%:5%"),
//    "ro_criterion": "total"|"half", "exhaust_lap": 0.1 or "0.1" or "3/32",
//    "unit": "in"|"mm", "render": ["text", "csv", "json", "svg"], "ovals": true,
//    "poses": true, "drawing": true, "fields": true, "files": {...} (page/motion_files.h),
//    "full_gear": false, "each_notch": true, "setup_only": true,
//    "design": {"title": "Tiny", "piston": 1 or -1, "yg": 8.25 or "8 1/4", ... every length}}
// full_gear false leaves full gear out of the setup figures (it is found all the same when a
// notch is given by its cut-off); each_notch answers a notch that cannot be solved, or whose
// cut-off the gear cannot give, with its reason and goes on (study::Definition::every_notch)
// when no rendering or motion file is asked for, which are made as the report makes them;
// setup_only studies no notch: the set and its setup figures alone.
// A design takes the place of a data file's set: its title is one word of at most 19
// characters and every length keeps its rule (data/set_check.h); a fault names its field.
// Every member may be left out; the notches are the angles then the sweep, as on the
// command line, and 0 when neither is given. Texts are read by the command line's grammar
// (a length may be a fraction). Throws RequestFault.
StudyRequest read_study_request(const std::string& json);

// A design as a request gives it ("design" above). Throws RequestFault naming its field.
data::locodata read_design(const nlohmann::json& design);

}  // namespace page
