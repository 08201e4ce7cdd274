#pragma once
#include <string_view>

#include "data/locodata.h"

namespace data {

// The nineteen lengths of a set, in the order of the record and of the data file, by the
// names the program shows them under.
struct LengthField {
  const char* name;
  double locodata::*field;
};

inline constexpr LengthField length_fields[] = {
    {"yg", &locodata::yg}, {"pk", &locodata::pk}, {"eh", &locodata::eh}, {"qf", &locodata::qf},
    {"qt", &locodata::qt}, {"ab", &locodata::ab}, {"db", &locodata::db}, {"dd1", &locodata::dd1},
    {"pr", &locodata::pr}, {"ao", &locodata::ao}, {"pw", &locodata::pw}, {"lap", &locodata::lap},
    {"eg", &locodata::eg}, {"es", &locodata::es}, {"cs", &locodata::cs}, {"d1c", &locodata::d1c},
    {"fa", &locodata::fa}, {"ka", &locodata::ka}, {"ro", &locodata::ro},
};

// The length called `name`, or nullptr.
inline const LengthField* length_field_named(std::string_view name) {
  for (const LengthField& length : length_fields)
    if (name == length.name) return &length;
  return nullptr;
}

}  // namespace data
