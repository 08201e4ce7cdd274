#pragma once
#include <string>

// The data file of locomotive sets, in the current folder. Both names reach one file
// whatever the case of the name on disk.

// Lists the file's sets on the text console, lets the user load one or delete sets, and
// copies the chosen set into *x; the default set when the file cannot be used.
void input(const char* filename);

// Appends *x as one set at the end of the file (created when missing). False when it
// cannot, with `why` ("cannot append to file <name>: <reason>") for the caller to show.
bool append(const char* filename, std::string* why = nullptr);
