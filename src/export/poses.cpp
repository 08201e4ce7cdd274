#include "export/poses.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <string_view>
#include <version>
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#include <charconv>
#define WALSCHAERTS_FLOAT_TO_CHARS 1
#endif

#include "data/shortest_number.h"
#include "export/formats.h"
#include "export/json_text.h"
#include "gear/turn_sense.h"

namespace exports {

namespace {

// One row's text, built in place and handed to the stream whole.
class RowText {
 public:
  explicit RowText(PosesFormat format) : format_(format) {}

  void separate() { append(format_ == PosesFormat::csv ? "," : ", "); }
  void append(std::string_view text) {
    text.copy(end_, text.size());
    end_ += text.size();
  }
  // The shortest text that reads back as the same double; JSON has no NaN or infinity.
  // A sweep runs to millions of numbers: where the standard library converts doubles itself
  // (the same text as shortest, ten times as fast) it does so in place.
  void number(double value) {
    if (!std::isfinite(value) && format_ == PosesFormat::json) return append("null");
    if (value == 0) value = 0;  // no "-0"
#ifdef WALSCHAERTS_FLOAT_TO_CHARS
    if (std::isfinite(value)) {
      end_ = std::to_chars(end_, end_ + longest_number, value).ptr;
      return;
    }
#endif
    append(data::shortest(value));
  }
  void whole(int value) { append(std::to_string(value)); }
  void put(std::ostream& out) const { out.write(text_, end_ - text_); }

 private:
  static constexpr int longest_number = 32;
  PosesFormat format_;
  char text_[64 * longest_number];  // room for every column, its separator and the brackets
  char* end_ = text_;
};

// `target`: the row's first cell, the cut-off its angle was found for ("" for none), in CSV.
void put_row(std::ostream& out, const gear::GearPose& pose, PosesFormat format,
             const std::string* target) {
  RowText row(format);
  if (format == PosesFormat::json) row.append("[");
  if (target) {
    row.append(*target);
    row.separate();
  }
  row.number(pose.lift_arm_angle);
  row.separate();
  row.whole(pose.crank);
  for (const gear::JointField& joint : gear::pose_joints) {
    const gear::Point& point = pose.*joint.point;
    row.separate();
    row.number(point.x);
    row.separate();
    row.number(point.y);
  }
  row.separate();
  row.number(pose.valve_travel);
  for (const gear::RodField& rod : gear::pose_rods) {
    row.separate();
    row.number(pose.*rod.angle);
  }
  row.append(format == PosesFormat::json ? "]" : "\n");
  row.put(out);
}

bool any_target(const std::vector<std::optional<double>>& targets) {
  for (const std::optional<double>& target : targets)
    if (target) return true;
  return false;
}

// The frame the coordinates are given in, in words, for a reader of the JSON alone.
nlohmann::ordered_json frame_of_poses() {
  return {{"x", "along the line of stroke, rearwards: from the cylinder towards the driving axle"},
          {"y", "upwards"},
          {"origin",
           "the middle of the crosshead's travel, on the line of stroke; the axle A "
           "stands at (db, 0)"},
          {"crank",
           "degrees from front dead centre (the crank pin on the cylinder's side of "
           "the axle), 0 to 360 in forward gear, 0 to -360 for a negative lift-arm "
           "angle"},
          {"angles", "degrees anticlockwise from +x"}};
}

void put_header(std::ostream& out, const data::locodata& set, int step, PosesFormat format,
                data::Unit unit, const std::vector<std::optional<double>>& targets) {
  std::vector<std::string> columns = pose_columns();
  bool targeted = any_target(targets);
  if (format == PosesFormat::csv) {
    if (targeted) out << "cutoff_target,";
    for (std::size_t k = 0; k < columns.size(); ++k) out << (k ? "," : "") << columns[k];
    out << '\n';
    return;
  }
  nlohmann::ordered_json unit_name = nullptr;
  if (unit != data::Unit::none) unit_name = data::unit_symbol(unit);
  out << "{\"unit\": " << json_text(unit_name, -1)
      << ",\n \"set\": " << json_text(json_set(set), -1)
      << ",\n \"frame\": " << json_text(frame_of_poses(), -1) << ",\n \"step\": " << step;
  if (targeted) {
    out << ",\n \"cutoff_targets\": [";
    for (std::size_t k = 0; k < targets.size(); ++k)
      out << (k ? ", " : "") << (targets[k] ? data::shortest(*targets[k]) : "null");
    out << "]";
  }
  out << ",\n \"columns\": [";
  for (std::size_t k = 0; k < columns.size(); ++k)
    out << (k ? ", " : "") << json_text(columns[k], -1);
  out << "],\n \"rows\": [";
}

}  // namespace

std::vector<std::string> pose_columns() {
  std::vector<std::string> columns{"lift_arm_angle", "crank"};
  for (const gear::JointField& joint : gear::pose_joints) {
    columns.push_back(std::string(joint.name) + "_x");
    columns.push_back(std::string(joint.name) + "_y");
  }
  columns.push_back("valve_travel");
  for (const gear::RodField& rod : gear::pose_rods)
    columns.push_back(std::string(rod.name) + "_angle");
  return columns;
}

void write_poses(std::ostream& out, study::PosedGear& gear, const std::vector<double>& angles,
                 int step, PosesFormat format, data::Unit unit,
                 const std::vector<std::optional<double>>& cutoff_targets) {
  put_header(out, gear.set(), step, format, unit, cutoff_targets);
  bool targeted = format == PosesFormat::csv && any_target(cutoff_targets);
  bool first = true;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    double angle = angles[i];
    std::string target;
    if (i < cutoff_targets.size() && cutoff_targets[i]) target = data::shortest(*cutoff_targets[i]);
    int sense = gear::turn_sense(angle);
    for (int turned = 0; turned <= 360; turned += step) {
      if (!out) return;  // the file has failed: the caller reports it
      if (format == PosesFormat::json) out << (first ? "\n  " : ",\n  ");
      first = false;
      put_row(out, gear.pose(angle, sense * turned), format, targeted ? &target : nullptr);
    }
  }
  if (format == PosesFormat::json) out << "\n ]}\n";
}

}  // namespace exports
