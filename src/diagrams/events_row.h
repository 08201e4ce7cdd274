#pragma once
#include <string>

#include "gear/valve_events.h"

namespace diagrams {

// The row under the diagram: five blanks, then lead, port, cut-off of the front and of the
// back stroke and the greatest die displacement, each right-aligned in 9 characters
// ("%9.3f", cut-offs "%9.1f"). A figure that was not found reads "     none", one that
// would divide by zero " div by 0", and any other non-finite value "       --".
std::string events_row(const gear::ValveEvents& events, double maxdie);

}  // namespace diagrams
