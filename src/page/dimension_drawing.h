#pragma once
#include <string>

#include "data/locodata.h"

namespace page {

// The gear of `set` at mid gear, drawn as SVG from its joints (crank a quarter turn on, so
// that no two rods lie along one line), with each of the nineteen lengths as a dimension
// line or a marked distance labelled with its name. Each dimension is a group of class
// "dimension" with `data-field` naming its length, so that the page can light it up and
// find its field; its colours are attributes, so that the file shows the same anywhere.
// The port and the lap stand in a strip of their own under the gear, as the valve's place
// along its spindle is not part of the set. The set's ro must be known. Throws
// study::SolverError when the gear cannot be assembled at mid gear.
std::string dimension_drawing(const data::locodata& set);

}  // namespace page
