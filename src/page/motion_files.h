#pragma once
#include <nlohmann/json.hpp>

#include <vector>

#include "data/unit.h"
#include "export/dxf_writer.h"
#include "study/results.h"

namespace page {

// The files of the gear's motion a request asks for, as the report's options make them.
struct MotionFiles {
  bool poses_csv = false, poses_json = false, dxf = false, svg_motion = false, gltf = false;
  std::vector<double> cranks;  // the drawing's poses
  bool envelope = false;
  exports::DxfVersion dxf_version = exports::DxfVersion::ac1015;
  int step = 1;  // crank degrees between poses, frames and keys
  double seconds_per_turn = 4;
  bool labels = false;  // on the animated SVG
  bool any() const { return poses_csv || poses_json || dxf || svg_motion || gltf; }
};

// Reads the request's member "files" (absent: none):
//   {"poses_csv": true, "poses_json": true, "dxf": true, "svg_motion": true, "gltf": true,
//    "crank": "0:270:90" or [0, 90], "envelope": true, "dxf_version": "ac1015"|"r12",
//    "step": 1, "seconds_per_turn": 4, "labels": true}
// Throws RequestFault.
MotionFiles read_motion_files(const nlohmann::json& request);

// Why the files cannot be made for these notches and unit ("" when they can): the drawing and
// the animated SVG show one notch, glTF needs a unit and takes at most 12 notches.
std::string motion_files_fault(const MotionFiles& files, std::size_t notches, data::Unit unit);

// The files by name ("poses.csv", "poses.json", "gear.dxf", "motion.svg", "gear.gltf", the
// glTF in its text form), each the text the report writes for the same options, of the set
// as studied at the notches' angles found. Throws SolverError from the gear.
nlohmann::ordered_json motion_files(const study::Results& results, const MotionFiles& files,
                                    data::Unit unit,
                                    const std::vector<std::optional<double>>& cutoff_targets);

}  // namespace page
