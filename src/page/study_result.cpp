#include "page/study_result.h"

#include <cmath>

#include "export/formats.h"
#include "export/poses.h"
#include "gear/gear_fault.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

// A crank degree where the gear could not be solved holds no finite figure: null.
Json points(const std::array<double, 361>& figures) {
  Json list = Json::array();
  for (double figure : figures)
    list.push_back(std::isfinite(figure) ? Json(figure) : Json(nullptr));
  return list;
}

// A pose as a row of the poses file: lift-arm angle, crank, x and y of every joint, valve
// travel, the direction of every rod.
Json pose_row(const gear::GearPose& pose) {
  Json row = {pose.lift_arm_angle, pose.crank};
  for (const gear::JointField& joint : gear::pose_joints) {
    row.push_back((pose.*joint.point).x);
    row.push_back((pose.*joint.point).y);
  }
  row.push_back(pose.valve_travel);
  for (const gear::RodField& rod : gear::pose_rods) row.push_back(pose.*rod.angle);
  return row;
}

std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

}  // namespace

Json study_result(const study::Results& results, bool ovals) {
  bool targets = false;  // a field of the cut-off targets only when some notch has one
  for (const study::Notch& notch : results.notches)
    if (notch.events.cutoff_target) targets = true;
  Json notches = Json::array();
  bool poses = false;
  for (const study::Notch& notch : results.notches) {
    Json json = exports::json_notch(notch.events, targets);
    if (!notch.unsolved.empty()) {
      json["solved"] = false;
      json["fault"] = notch.unsolved;
    } else if (notch.fault) {
      json["fault"] = one_line(gear::fault_text(*notch.fault));
    }
    if (ovals && notch.revolution)
      json["oval"] = {{"piston", points(notch.revolution->posn_d)},
                      {"valve", points(notch.revolution->valtrav)}};
    if (!notch.poses.empty()) {
      json["poses"] = Json::array();
      for (const gear::GearPose& pose : notch.poses) json["poses"].push_back(pose_row(pose));
      poses = true;
    }
    notches.push_back(std::move(json));
  }
  Json result = {{"set", exports::json_set(results.set)},
                 {"setup", exports::json_setup(results.setup)}};
  if (poses) result["pose_columns"] = exports::pose_columns();
  result["notches"] = std::move(notches);
  return result;
}

}  // namespace page
