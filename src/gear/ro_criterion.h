#pragma once

namespace gear {

// How an eccentric rod length ro of 0 is worked out: so that the expansion link swings
// equally either side over the whole stroke, or equally at half stroke.
enum class RoCriterion { total, half };

}  // namespace gear
