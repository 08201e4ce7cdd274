#pragma once
#include <string>

namespace page {

// The page's one call into the engine: runs the study a request asks for (page/
// study_request.h) and gives the answer as JSON text. Done:
//   {"status": 0, "set": {...}, "setup": {...}, "notches": [{"angle", "maxdie", "front",
//    "back", and when asked "oval": {"piston": [...], "valve": [...]} and "poses": [rows in
//    the order of "pose_columns"]}, ...],
//    "text", "csv", "json", "svg" as asked, or "svg_refused" saying why there is no chart,
//    "files": {"poses.csv": ..., "gear.dxf": ..., ...} the motion files asked for}
// Not done: {"status": 2, "error": ...} for a request or a set that cannot be run,
// {"status": 3, "error": ...} when the gear cannot be assembled, as the command line's
// statuses are. A title's bytes are written as the report's JSON writes them.
std::string answer_study(const std::string& request);

}  // namespace page
