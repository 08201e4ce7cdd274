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
// names the program shows them under, with what each measures in plain words and which way
// it counts positive. Every one is a length in the set's unit. The page's form and drawing
// and docs/dimensions.md are written from this table.
struct LengthField {
  const char* name;
  double locodata::*field;
  LengthRule rule;
  const char* meaning;
  const char* sign;
};

inline constexpr LengthField length_fields[] = {
    {"yg", &locodata::yg, LengthRule::any_sign,
     "height of the valve spindle's line, through G, above the line of stroke",
     "positive above the line of stroke"},
    {"pk", &locodata::pk, LengthRule::any_sign,
     "how far the link's trunnion P stands forward of the driving axle A, along the line of stroke "
     "(to the mark K under P)",
     "positive forward of the axle, towards the cylinder"},
    {"eh", &locodata::eh, LengthRule::positive,
     "the radius rod, from its joint E with the combination lever to the die H; also the radius of "
     "the link's slot",
     "always positive"},
    {"qf", &locodata::qf, LengthRule::any_sign,
     "how far the weighshaft Q (the lift arm's shaft) stands forward of the axle (to the mark F "
     "under Q)",
     "positive forward of the axle, towards the cylinder"},
    {"qt", &locodata::qt, LengthRule::positive,
     "the lift arm, from the weighshaft Q to its end T, where the radius rod hangs",
     "always positive"},
    {"ab", &locodata::ab, LengthRule::positive,
     "the main crank, from the axle A to the crank pin B: half the piston's stroke",
     "always positive"},
    {"db", &locodata::db, LengthRule::positive,
     "the connecting rod, from the crosshead pin D to the crank pin B", "always positive"},
    {"dd1", &locodata::dd1, LengthRule::any_sign,
     "how far the crosshead arm's root D1 stands behind the crosshead pin D",
     "positive rearwards, towards the axle"},
    {"pr", &locodata::pr, LengthRule::positive,
     "the link's tail, from the trunnion P down to the eccentric rod's pin R", "always positive"},
    {"ao", &locodata::ao, LengthRule::positive, "the return crank, from the axle A to its pin O",
     "always positive"},
    {"pw", &locodata::pw, LengthRule::positive, "the width of the steam port", "always positive"},
    {"lap", &locodata::lap, LengthRule::any_sign,
     "the steam lap: how far the valve's steam edge overlaps the port with the valve in mid travel",
     "positive for an overlap; 0 or below for none"},
    {"eg", &locodata::eg, LengthRule::positive,
     "the combination lever from the radius rod's joint E to the valve spindle's joint G",
     "always positive"},
    {"es", &locodata::es, LengthRule::positive,
     "the combination lever from E to its foot S, where the union link joins it",
     "always positive"},
    {"cs", &locodata::cs, LengthRule::positive,
     "the union link, from the crosshead arm's end C to the lever's foot S", "always positive"},
    {"d1c", &locodata::d1c, LengthRule::any_sign,
     "how far the crosshead arm's end C drops below the line of stroke",
     "positive below the line of stroke"},
    {"fa", &locodata::fa, LengthRule::any_sign, "the height of the weighshaft Q above the axle",
     "positive above the axle"},
    {"ka", &locodata::ka, LengthRule::any_sign,
     "the height of the link's trunnion P above the axle", "positive above the axle"},
    {"ro", &locodata::ro, LengthRule::zero_or_positive,
     "the eccentric rod, from the return crank's pin O to the link's pin R",
     "positive; 0 asks for it to be computed"},
};

// The length called `name`, or nullptr.
inline const LengthField* length_field_named(std::string_view name) {
  for (const LengthField& length : length_fields)
    if (name == length.name) return &length;
  return nullptr;
}

}  // namespace data
