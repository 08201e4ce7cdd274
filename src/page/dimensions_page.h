#pragma once
#include <string>

namespace page {

// docs/dimensions.md: every length of a set by its name, what it measures, which way it
// counts positive and its unit, under the drawing `drawing_file` (the built-in set's
// dimension drawing, written beside it).
std::string dimensions_page(const std::string& drawing_file);

}  // namespace page
