#pragma once
#include <string>

namespace diagrams {

// The admission events of a revolution, read from its two 361-entry tables: piston
// position p[i] and valve travel v[i] from the mid-gear mean after i degrees turned.

enum class EventStatus {
  found,
  not_reached,   // the search came to entry 360 without meeting its condition
  zero_divisor,  // the figure would divide by zero (half stroke 0, or no fall in |v|)
};

struct EventFigure {
  double value = 0;
  EventStatus status = EventStatus::found;
  bool found() const { return status == EventStatus::found; }
};

// One stroke, starting at dead centre s (0 front, 180 back).
struct StrokeValveEvents {
  EventFigure lead;             // |v[s]| - lap
  EventFigure port;             // greatest port opening: |v| where it first stops growing, less lap
  EventFigure cutoff;           // percent of the stroke at which |v| has fallen back to the lap
  int peak_index = 0;           // entry of the greatest opening
  int closing_index = 0;        // first entry at or after the peak with |v| <= lap (or 360)
  double closing_position = 0;  // interpolated piston position at cut-off (when found)

  // Whether the valve opens the port past the lap at all in this stroke. When it does not,
  // the cut-off search meets no closing, and its figure is no cut-off.
  bool opens() const { return port.found() && port.value > 0; }
};

struct ValveEvents {
  StrokeValveEvents front;
  StrokeValveEvents back;
};

// os is the half stroke (the crank radius ab); the searches read no entry past 360.
ValveEvents valve_events(const double* pistrav, const double* valtrav, double os, double lap);

// The row under the diagram: five blanks, then lead, port, cut-off of the front and of the
// back stroke and the greatest die displacement, each right-aligned in 9 characters
// ("%9.3f", cut-offs "%9.1f"). A figure that was not found reads "     none", one that
// would divide by zero " div by 0", and any other non-finite value "       --".
std::string events_row(const ValveEvents& events, double maxdie);

}  // namespace diagrams
