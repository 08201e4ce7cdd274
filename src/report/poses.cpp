/*
 * Writes the gear's poses as CSV or JSON, one row for each crank step of each lift-arm angle.
 * write_poses puts the header, then asks the gear for one pose at a time and streams its row, so
 * the poses are not gathered in memory. Header and rows walk the same joint and rod tables, which
 * keeps names and values in step.
 */
#include "report/poses.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "report/shortest_number.h"

namespace {

// The shortest text that reads back as the same double; JSON has no NaN or infinity.
void put_number(std::ostream& out, double value, PosesFormat format) {
  if (!std::isfinite(value) && format == PosesFormat::json) {
    out << "null";
    return;
  }
  if (value == 0) value = 0;  // no "-0"
  out << shortest(value);
}

// The order of values must match pose_columns: lift-arm angle, crank, x and y of each joint, valve
// travel, rod angles. In JSON a row is a bare array, so position alone tells a reader what a value
// is.
void put_row(std::ostream& out, const GearPose& pose, PosesFormat format) {
  const char* separator = format == PosesFormat::csv ? "," : ", ";
  if (format == PosesFormat::json) out << "[";
  put_number(out, pose.lift_arm_angle, format);
  out << separator << pose.crank;
  for (const JointField& joint : pose_joints) {
    const Point& point = pose.*joint.point;
    out << separator;
    put_number(out, point.x, format);
    out << separator;
    put_number(out, point.y, format);
  }
  out << separator;
  put_number(out, pose.valve_travel, format);
  for (const RodField& rod : pose_rods) {
    out << separator;
    put_number(out, pose.*rod.angle, format);
  }
  if (format == PosesFormat::json) out << "]";
}

// The library adds the quotes and escapes. The replace handler swaps invalid UTF-8 for the
// replacement character, where the default handler would throw.
std::string json_text(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void put_header(std::ostream& out, const locodata& set, int step, PosesFormat format) {
  std::vector<std::string> columns = pose_columns();
  if (format == PosesFormat::csv) {
    for (std::size_t k = 0; k < columns.size(); ++k) out << (k ? "," : "") << columns[k];
    out << '\n';
    return;
  }
  // The rows array and the outer object are left open here; write_poses closes them after the last
  // row.
  out << "{\"set\": " << json_text(set.name) << ",\n \"step\": " << step << ",\n \"columns\": [";
  for (std::size_t k = 0; k < columns.size(); ++k) out << (k ? ", " : "") << json_text(columns[k]);
  out << "],\n \"rows\": [";
}

}  // namespace

std::vector<std::string> pose_columns() {
  std::vector<std::string> columns{"lift_arm_angle", "crank"};
  for (const JointField& joint : pose_joints) {
    columns.push_back(std::string(joint.name) + "_x");
    columns.push_back(std::string(joint.name) + "_y");
  }
  columns.push_back("valve_travel");
  for (const RodField& rod : pose_rods) columns.push_back(std::string(rod.name) + "_angle");
  return columns;
}

void write_poses(std::ostream& out, PosedGear& gear, const std::vector<double>& angles, int step,
                 PosesFormat format) {
  put_header(out, gear.set(), step, format);
  bool first = true;
  for (double angle : angles) {
    int sense = revolution_sense(angle);
    // Both ends are included when step divides 360: a step of 90 gives five rows, 0 to 360, while
    // a step of 7 stops at 357. The step must be above 0 or the loop does not end.
    for (int turned = 0; turned <= 360; turned += step) {
      if (!out) return;  // the file has failed: the caller reports it
      // The separator goes before each row, so no comma follows the last one.
      if (format == PosesFormat::json) out << (first ? "\n  " : ",\n  ");
      first = false;
      put_row(out, gear.pose(angle, sense * turned), format);
      if (format == PosesFormat::csv) out << '\n';
    }
  }
  if (format == PosesFormat::json) out << "\n ]}\n";
}
