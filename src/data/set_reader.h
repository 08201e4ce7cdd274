#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/locodata.h"

// The data file's text form of a set: its 21 fields in record order, read as a stream of
// tokens separated by any white space and written one field a line.

struct set_reading {
  std::vector<locodata> sets;  // the complete sets at the head of the text, in file order
  std::size_t rest = 0;        // offset of the first byte that no set read accounts for
};

// Reads complete sets from the start of `text`, at most `most` of them, stopping at the
// first set that does not give all 21 conversions. Numbers take every form C's strtod
// accepts in the "C" locale; a title longer than 19 characters keeps its first 19; a
// valve type beyond the range of the record's field makes the set incomplete. The line
// end after the last set read belongs to that set, so `rest` starts on a line of its own.
set_reading read_sets(std::string_view text, std::size_t most);

// One set in the file's write format ("%s\n%d\n%f\n..."), six decimals for every length.
std::string format_set(const locodata& set);
