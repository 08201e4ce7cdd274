#pragma once
#include <string_view>

#include "data/locodata.h"

namespace data {

// What values a length may take (within the bound of size of data/set_check.h): the rods
// and cranks, the lever arms and the port must have a length; the eccentric rod's 0 asks
// for it to be computed; positions, heights, offsets and the lap take either sign (a lap
// of 0 or below is what the valve event design proposes for a full cut-off).
enum class LengthRule { any_sign, positive, zero_or_positive };

// The nineteen lengths of a set, in the order of the record and of the data file, by the
// names the program shows them under.
struct LengthField {
  const char* name;
  double locodata::*field;
  LengthRule rule;
};

inline constexpr LengthField length_fields[] = {
    {"yg", &locodata::yg, LengthRule::any_sign},
    {"pk", &locodata::pk, LengthRule::any_sign},
    {"eh", &locodata::eh, LengthRule::positive},
    {"qf", &locodata::qf, LengthRule::any_sign},
    {"qt", &locodata::qt, LengthRule::positive},
    {"ab", &locodata::ab, LengthRule::positive},
    {"db", &locodata::db, LengthRule::positive},
    {"dd1", &locodata::dd1, LengthRule::any_sign},
    {"pr", &locodata::pr, LengthRule::positive},
    {"ao", &locodata::ao, LengthRule::positive},
    {"pw", &locodata::pw, LengthRule::positive},
    {"lap", &locodata::lap, LengthRule::any_sign},
    {"eg", &locodata::eg, LengthRule::positive},
    {"es", &locodata::es, LengthRule::positive},
    {"cs", &locodata::cs, LengthRule::positive},
    {"d1c", &locodata::d1c, LengthRule::any_sign},
    {"fa", &locodata::fa, LengthRule::any_sign},
    {"ka", &locodata::ka, LengthRule::any_sign},
    {"ro", &locodata::ro, LengthRule::zero_or_positive},
};

// The length called `name`, or nullptr.
inline const LengthField* length_field_named(std::string_view name) {
  for (const LengthField& length : length_fields)
    if (name == length.name) return &length;
  return nullptr;
}

}  // namespace data
