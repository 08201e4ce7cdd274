#pragma once
#include <string>

#include "data/locodata.h"

namespace tune {

// The nineteen lengths of a set by the names the program shows them under.
struct Dimension {
  const char* name;
  double data::locodata::*field;
};

inline constexpr Dimension dimensions[] = {
    {"yg", &data::locodata::yg}, {"pk", &data::locodata::pk},   {"eh", &data::locodata::eh},
    {"qf", &data::locodata::qf}, {"qt", &data::locodata::qt},   {"ab", &data::locodata::ab},
    {"db", &data::locodata::db}, {"dd1", &data::locodata::dd1}, {"pr", &data::locodata::pr},
    {"ao", &data::locodata::ao}, {"pw", &data::locodata::pw},   {"lap", &data::locodata::lap},
    {"eg", &data::locodata::eg}, {"es", &data::locodata::es},   {"cs", &data::locodata::cs},
    {"d1c", &data::locodata::d1c}, {"fa", &data::locodata::fa}, {"ka", &data::locodata::ka},
    {"ro", &data::locodata::ro},
};

// The dimension called `name`, or nullptr.
inline const Dimension* dimension_named(const std::string& name) {
  for (const Dimension& dimension : dimensions)
    if (name == dimension.name) return &dimension;
  return nullptr;
}

}  // namespace tune
