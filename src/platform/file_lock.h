#pragma once

namespace platform {

// Takes the advisory lock (flock) of a whole open file, shared or exclusive, waiting until
// it is free. False with errno set when it cannot be taken; a file system that keeps no
// such locks counts as locked, since no other program can hold one there either.
bool lock_file(int fd, bool exclusive);

}  // namespace platform
