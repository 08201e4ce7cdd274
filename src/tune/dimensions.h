#pragma once
#include <string>

#include "data/fields.h"

namespace tune {

// The nineteen lengths of a set, by the names the program shows them under.
using Dimension = data::LengthField;
inline constexpr const auto& dimensions = data::length_fields;

// The dimension called `name`, or nullptr.
inline const Dimension* dimension_named(const std::string& name) {
  return data::length_field_named(name);
}

}  // namespace tune
