/*
 * Turns the "files" member of a request into checked options, and those options into the text of
 * each file asked for, kept under its name in one JSON object. It works in three steps: reading
 * needs only the request, checking also needs the count of notches and the unit, and making needs
 * the finished study. The check has to come before the making, which takes the first notch's angle
 * for the drawing and the animated SVG without looking whether there is one. One posed gear, built
 * from the studied set, serves all the writers.
 */
#include "page/motion_files.h"

#include <functional>
#include <sstream>
#include <string>
#include <tuple>

#include "cli/angle_lists.h"
#include "export/gltf_writer.h"
#include "export/posed_drawing.h"
#include "export/poses.h"
#include "export/svg_motion.h"
#include "page/study_request.h"
#include "study/gear_pose.h"

namespace page {

namespace {

using Json = nlohmann::json;

// A null counts as left out. The text "true" or the number 1 is refused, not converted.
bool flag(const Json& files, const char* name) {
  auto member = files.find(name);
  if (member == files.end() || member->is_null()) return false;
  if (!member->is_boolean())
    throw RequestFault(std::string("files.") + name + " must be true or false");
  return member->get<bool>();
}

double number(const Json& files, const char* name, double absent) {
  auto member = files.find(name);
  if (member == files.end() || member->is_null()) return absent;
  if (!member->is_number()) throw RequestFault(std::string("files.") + name + " must be a number");
  return member->get<double>();
}

// Both forms end in the same parser: a list [0, 90] is first joined to the text "0,90", so it
// meets the same rules as a typed one. An empty result means that no crank poses were asked for.
std::vector<double> cranks(const Json& files) {
  auto member = files.find("crank");
  if (member == files.end() || member->is_null()) return {};
  std::string text;
  if (member->is_string()) {
    text = member->get<std::string>();
  } else if (member->is_array()) {
    for (const Json& crank : *member) {
      if (!crank.is_number()) throw RequestFault("files.crank must be numbers");
      text += (text.empty() ? "" : ",") + crank.dump();
    }
  } else {
    throw RequestFault("files.crank must be a list or its text");
  }
  try {
    return cli::crank_angles(text);
  } catch (const std::invalid_argument& fault) {
    throw RequestFault(fault.what());
  }
}

// Runs a writer that expects a stream on one held in memory, so that its output can be stored as a
// JSON string.
std::string written(const std::function<void(std::ostream&)>& write) {
  std::ostringstream out;
  write(out);
  return out.str();
}

}  // namespace

MotionFiles read_motion_files(const Json& request) {
  MotionFiles files;
  auto member = request.find("files");
  if (member == request.end() || member->is_null()) return files;
  if (!member->is_object()) throw RequestFault("files must be an object");
  const Json& f = *member;
  files.poses_csv = flag(f, "poses_csv");
  files.poses_json = flag(f, "poses_json");
  files.dxf = flag(f, "dxf");
  files.svg_motion = flag(f, "svg_motion");
  files.gltf = flag(f, "gltf");
  files.cranks = cranks(f);
  files.envelope = flag(f, "envelope");
  // With no version given the default of MotionFiles stands. A value that is not text equals
  // neither name, so it is refused here as well.
  if (auto version = f.find("dxf_version"); version != f.end() && !version->is_null()) {
    if (*version == "r12")
      files.dxf_version = exports::DxfVersion::r12;
    else if (*version != "ac1015")
      throw RequestFault("files.dxf_version is ac1015 or r12, not " + version->dump());
  }
  // A divisor of 360 makes the steps close the turn exactly: 7 is refused since 360 % 7 is 3, and
  // 2.5 since it is not whole. The range tests come before the remainder, so 0 never becomes the
  // divisor.
  double step = number(f, "step", 1);
  if (step != static_cast<int>(step) || step < 1 || step > 360 || 360 % static_cast<int>(step))
    throw RequestFault("files.step must be a whole divisor of 360");
  files.step = static_cast<int>(step);
  files.seconds_per_turn = number(f, "seconds_per_turn", 4);
  // Put as "not within the range", so that a NaN would fail it too.
  if (!(files.seconds_per_turn >= 0.01 && files.seconds_per_turn <= 3600))
    throw RequestFault("files.seconds_per_turn must be from 0.01 to 3600");
  files.labels = flag(f, "labels");
  if (files.dxf && files.cranks.empty() && !files.envelope)
    throw RequestFault("the drawing needs crank angles, the envelope, or both");
  return files;
}

// Looks only at the files asked for and returns the first reason it meets. Three notches with the
// drawing asked for are refused, while the same three with only the pose tables pass.
std::string motion_files_fault(const MotionFiles& files, std::size_t notches, data::Unit unit) {
  if ((files.dxf || files.svg_motion) && notches != 1)
    return "the drawing and the animated SVG show one lift-arm angle, " + std::to_string(notches) +
           " were given";
  if (files.gltf && unit == data::Unit::none)
    return "a glTF file is in metres: choose the set's unit (in or mm)";
  if (files.gltf && notches > exports::most_gltf_notches)
    return "a glTF file animates at most " + std::to_string(exports::most_gltf_notches) +
           " lift-arm angles, " + std::to_string(notches) + " were given";
  return "";
}

nlohmann::ordered_json motion_files(const study::Results& results, const MotionFiles& files,
                                    data::Unit unit,
                                    const std::vector<std::optional<double>>& cutoff_targets) {
  std::vector<double> angles;
  // These are the angles the study ended with, so a notch asked for as a cut-off is posed at the
  // angle found for it.
  for (const study::Notch& notch : results.notches) angles.push_back(notch.events.angle);
  study::PosedGear gear(results.set);
  nlohmann::ordered_json made = nlohmann::ordered_json::object();
  for (auto [asked, name, form] :
       {std::tuple{files.poses_csv, "poses.csv", exports::PosesFormat::csv},
        std::tuple{files.poses_json, "poses.json", exports::PosesFormat::json}}) {
    // The lambda captures this plain variable instead of the structured binding, which a lambda
    // could not capture before C++20.
    exports::PosesFormat format = form;
    if (asked)
      made[name] = written([&](std::ostream& out) {
        exports::write_poses(out, gear, angles, files.step, format, unit, cutoff_targets);
      });
  }
  if (files.dxf) {
    exports::DxfDrawing drawing =
        exports::gear_drawing_of(gear, angles.front(), files.cranks, files.envelope, files.step);
    made["gear.dxf"] =
        written([&](std::ostream& out) { drawing.write(out, files.dxf_version, unit); });
  }
  if (files.svg_motion) {
    // The list of targets is empty when no notch was given as a cut-off, so it is tested before
    // its first item is read.
    std::optional<double> target = cutoff_targets.empty() ? std::nullopt : cutoff_targets.front();
    made["motion.svg"] = written([&](std::ostream& out) {
      exports::write_svg_motion(out, gear, angles.front(),
                                {files.step, files.seconds_per_turn, files.labels, unit, target});
    });
  }
  if (files.gltf)
    made["gear.gltf"] = written([&](std::ostream& out) {
      exports::write_gltf(out, gear, {angles, files.step, files.seconds_per_turn, unit, false});
    });
  return made;
}

}  // namespace page
