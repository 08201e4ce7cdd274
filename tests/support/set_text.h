#pragma once
#include <cstdio>
#include <string>

#include "data/locodata.h"
#include "data/set_reader.h"

namespace support {

// The built-in set as the data file holds it, told apart by its title (and by yg, its
// length).
inline std::string set_text(const std::string& title) {
  data::locodata set = data::defaults();
  std::snprintf(set.name, sizeof set.name, "%s", title.c_str());
  set.yg = static_cast<double>(title.size());
  return data::format_set(set);
}

}  // namespace support
