#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/locodata.h"

namespace data {

// The data file of locomotive sets, in the current folder. Both names reach one file
// whatever the case of the name on disk.
//
// Every change of the file is made under an advisory lock on the file itself (flock), so
// that two copies of the program running at once never lose each other's sets: a deletion
// re-reads the file under the lock and deletes from what is there then, and an append
// writes at the end that is there then. Nothing but a regular file is opened, and nothing
// waits in open: a FIFO, a device or a folder under the name is refused.

// The sets the program offers: at most `data_file_most_sets` complete sets from the start.
inline constexpr std::size_t data_file_most_sets = 9;
struct DataFileSets {
  std::vector<locodata> sets;
};

// Why the data file could not be read.
enum class DataFileFault { none, cannot_open, not_a_file, cannot_read };

// Reads the data file's first sets into `out`, holding no more of the file than a chunk.
// On failure, the fault and `why`, the reason ("it is a FIFO, not a regular file").
DataFileFault read_data_file(const char* filename, DataFileSets& out, std::string* why = nullptr);

// Deletes each of `deleted` (sets as read from the file) from the file as it is now, and
// keeps the rest: the remaining sets of the offered head rewritten, everything after them
// copied as it stands. When a set can no longer be found among the offered ones, exactly
// as it was read, nothing is changed and false is returned with `why`. A symlinked file is
// written through the link; a file with other hard links, or one in a folder that takes no
// new file, is rewritten in place; any other is replaced whole by a renamed new file.
bool delete_sets(const char* filename, const std::vector<locodata>& deleted, std::string* why);

// Appends `set` at the end of the file (created when missing), after its last complete set.
// A file that ends in an incomplete set is left as it is ("an incomplete set starts on line
// N"), and so is a set whose lengths, as the file keeps them, the set check refuses. When the set
// cannot be written whole, or the file read from its start does not end with it, the file is cut
// back to what it was. On failure, false with `why` ("cannot append to file <name>: <reason>") for
// the caller to show.
bool append(const locodata& set, const char* filename, std::string* why = nullptr);

// Hands every complete set of the file at `path` (the name as given) to `take`, in file
// order, until `take` returns false; the file is read a chunk at a time.
DataFileFault for_each_set(const std::string& path,
                           const std::function<bool(const locodata&)>& take,
                           std::string* why = nullptr);

}  // namespace data
