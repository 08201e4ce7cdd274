#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace data {

// The unit the lengths of a set are in. The data file holds no unit: a set is in whatever
// unit it was measured in, and `none` leaves every length unlabelled, as the programs show
// them unless told the unit.
enum class Unit { none, inches, millimetres };

// The unit's symbol as it follows a figure ("in", "mm"); empty for none.
inline const char* unit_symbol(Unit unit) {
  switch (unit) {
    case Unit::inches:
      return "in";
    case Unit::millimetres:
      return "mm";
    case Unit::none:
      break;
  }
  return "";
}

// The unit named in words ("inches", "millimetres"); for none, the set's own unit.
inline const char* unit_words(Unit unit) {
  switch (unit) {
    case Unit::inches:
      return "inches";
    case Unit::millimetres:
      return "millimetres";
    case Unit::none:
      break;
  }
  return "the set's unit";
}

// " in" or " mm" to follow a figure; nothing for none, so a figure reads as it always has.
inline std::string after_length(Unit unit) {
  return unit == Unit::none ? std::string() : std::string(" ") + unit_symbol(unit);
}

// The unit of a symbol, or nothing for a word that names none.
inline std::optional<Unit> unit_of_symbol(std::string_view symbol) {
  if (symbol == "in") return Unit::inches;
  if (symbol == "mm") return Unit::millimetres;
  return std::nullopt;
}

}  // namespace data
