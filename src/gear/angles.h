#pragma once
#include <numbers>

namespace gear {

// Degrees and radians as the gear turns one into the other. The order of the operations is
// part of the figures: x * 180 / pi and x * (180 / pi) differ in the last bit for some x,
// and the report and the poses print every bit, so each conversion keeps its own form.
inline constexpr double degrees(double radians) { return radians * 180 / std::numbers::pi; }
inline constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The factor itself, 57.29577951308232: the return crank's angle b is worked out by one
// multiplication with it, whose last bit differs from degrees() for some angles.
inline constexpr double degrees_per_radian = 180 / std::numbers::pi;

}  // namespace gear
