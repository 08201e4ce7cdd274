#pragma once
#include <string>

namespace data {

// The data file's name is not case-sensitive: "waldata" and "WALDATA" reach one file. An
// existing file of the current folder whose name matches ignoring case is used (the
// lower-case name first when there are several); with none, the lower-case name.
std::string data_file_path(const char* filename);

}  // namespace data
