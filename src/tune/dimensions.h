#pragma once
#include <string>

#include "data/locodata.h"

// The nineteen lengths of a set by the names the program shows them under.
struct Dimension {
  const char* name;
  double locodata::*field;
};

inline constexpr Dimension dimensions[] = {
    {"yg", &locodata::yg}, {"pk", &locodata::pk},   {"eh", &locodata::eh},
    {"qf", &locodata::qf}, {"qt", &locodata::qt},   {"ab", &locodata::ab},
    {"db", &locodata::db}, {"dd1", &locodata::dd1}, {"pr", &locodata::pr},
    {"ao", &locodata::ao}, {"pw", &locodata::pw},   {"lap", &locodata::lap},
    {"eg", &locodata::eg}, {"es", &locodata::es},   {"cs", &locodata::cs},
    {"d1c", &locodata::d1c}, {"fa", &locodata::fa}, {"ka", &locodata::ka},
    {"ro", &locodata::ro},
};

// The dimension called `name`, or nullptr.
inline const Dimension* dimension_named(const std::string& name) {
  for (const Dimension& dimension : dimensions)
    if (name == dimension.name) return &dimension;
  return nullptr;
}
