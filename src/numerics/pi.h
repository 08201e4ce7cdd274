#pragma once

namespace numerics {

// Angles are held in degrees and turned into radians with this pi and 180 at each use.
inline constexpr double pi = 3.141592653589793;

}  // namespace numerics
