#pragma once
#include <string>

namespace page {

// The page's call on a data file in the module's file system, as JSON text both ways:
//   {"datafile": PATH, "action": "list"}
//   {"datafile": PATH, "action": "append", "design": {...as a study request's design}}
//   {"datafile": PATH, "action": "delete", "index": N}   (N counts the sets listed, from 0)
// Each answers {"status": 0, "sets": [{"title", "piston", and every length}, ...],
// "offered": 9}: every complete set of the file afterwards, in file order, of which the
// interactive program offers the first `offered`. A refusal is {"status": 2, "error": why},
// with "field" when a field of the design is at fault; the file is then as it was. An
// append is the data file's own (data/datafile.h): it refuses a file that ends in an
// incomplete set, saying where that set starts.
std::string answer_data_file(const std::string& request);

}  // namespace page
