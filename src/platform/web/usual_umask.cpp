// Emscripten starts a program with the file-creation mask at 0777, so every file the program
// creates (the results file, a new data file, the report's chart) would carry no permission
// at all and could not be read back, not even by the page. A browser build starts with the
// usual 022 instead. Linked into each browser executable directly, so that it is always run.
#include <sys/stat.h>

namespace platform {

namespace {

const bool usual_umask_set = (::umask(022), true);

}  // namespace

}  // namespace platform
