#pragma once
#include <string>

// Writes `contents` to a temporary file beside `path` and renames it into place, so a
// reader never sees a half-written file and an earlier file is replaced whole.
// An existing file keeps its mode, and one that is not writable is not replaced.
// False with `error` filled ("<path>: <reason>") when it cannot be done; nothing is left
// behind then.
bool replace_file(const std::string& path, const std::string& contents, std::string* error);
