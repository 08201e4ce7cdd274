#include "page/study_result.h"

#include "export/formats.h"
#include "export/poses.h"
#include "gear/gear_fault.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

// A pose as a row of the poses file: lift-arm angle, crank, x and y of every joint, valve
// travel, the direction of every rod.
void write_pose_row(JsonWriter& out, const gear::GearPose& pose) {
  out.begin_array();
  out.number(pose.lift_arm_angle);
  out.whole(pose.crank);
  for (const gear::JointField& joint : gear::pose_joints) {
    out.number((pose.*joint.point).x);
    out.number((pose.*joint.point).y);
  }
  out.number(pose.valve_travel);
  for (const gear::RodField& rod : gear::pose_rods) out.number(pose.*rod.angle);
  out.end_array();
}

std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// One notch's object: its events, why it has none or where its gear missed, its ovals and
// its poses.
void write_notch(JsonWriter& out, const study::Notch& notch, bool targets, bool ovals) {
  out.begin_object();
  out.members(exports::json_notch(notch.events, targets));
  if (!notch.unsolved.empty()) {
    out.member("solved", false);
    out.member("fault", notch.unsolved);
  } else if (notch.fault) {
    out.member("fault", one_line(gear::fault_text(*notch.fault)));
  }
  if (ovals && notch.revolution) {
    // A crank degree where the gear could not be solved holds no finite figure: null.
    const study::Revolution& revolution = *notch.revolution;
    out.key("oval");
    out.begin_object();
    out.key("piston");
    out.numbers(revolution.posn_d.data(), revolution.posn_d.size());
    out.key("valve");
    out.numbers(revolution.valtrav.data(), revolution.valtrav.size());
    out.end_object();
  }
  if (!notch.poses.empty()) {
    out.key("poses");
    out.begin_array();
    for (const gear::GearPose& pose : notch.poses) write_pose_row(out, pose);
    out.end_array();
  }
  out.end_object();
}

}  // namespace

void write_study_result(JsonWriter& answer, const study::Results& results, bool ovals) {
  bool targets = false;  // a field of the cut-off targets only when some notch has one
  bool poses = false;
  std::size_t points = 0;
  for (const study::Notch& notch : results.notches) {
    if (notch.events.cutoff_target) targets = true;
    if (!notch.poses.empty()) poses = true;
    if (ovals && notch.revolution)
      points += notch.revolution->posn_d.size() + notch.revolution->valtrav.size();
  }
  // The ovals are nearly all of the answer: room for them at once, not doubled as they grow.
  answer.reserve(4096 + points * JsonWriter::most_number_characters);
  answer.member("set", exports::json_set(results.set));
  answer.member("setup", exports::json_setup(results.setup));
  if (poses) answer.member("pose_columns", exports::pose_columns());
  answer.key("notches");
  answer.begin_array();
  for (const study::Notch& notch : results.notches) write_notch(answer, notch, targets, ovals);
  answer.end_array();
}

}  // namespace page
