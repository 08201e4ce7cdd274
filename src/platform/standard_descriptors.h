#pragma once

namespace platform {

// Called first in every main. A standard descriptor the program was started without (a
// shell's `>&-`) is taken by /dev/null, so that no file the program opens can be given its
// number and receive what is meant for the terminal. A program that writes its results to
// standard output (`writes_output`) cannot do its work without one: when standard output
// was closed, "<program>: standard output is closed" goes to standard error and false is
// returned, for the program to end before it opens any file.
bool open_standard_descriptors(const char* program, bool writes_output);

}  // namespace platform
