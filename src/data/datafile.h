#pragma once
#include <string>
#include <vector>

#include "data/locodata.h"

// The data file of locomotive sets, in the current folder. Both names reach one file
// whatever the case of the name on disk.

// The sets of the data file as the program offers them: at most `data_file_most_sets`
// complete sets, and the text after them, kept whole when the file is rewritten.
inline constexpr std::size_t data_file_most_sets = 9;
struct DataFileSets {
  std::vector<locodata> sets;
  std::string rest;
};

// Reads the data file into `out`. False when it cannot be opened or read.
bool read_data_file(const char* filename, DataFileSets& out);

// Replaces the data file by `sets` followed by `rest`, whole or not at all. False when it
// cannot, with `why` (the file's path and the reason) filled.
bool rewrite_data_file(const char* filename, const DataFileSets& sets, std::string* why);

// Appends `set` at the end of the file (created when missing). False when it cannot, with
// `why` ("cannot append to file <name>: <reason>") for the caller to show.
bool append(const locodata& set, const char* filename, std::string* why = nullptr);
