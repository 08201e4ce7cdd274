#pragma once
#include <optional>

namespace gear {

// The valve events of a revolution, read from its two 361-entry tables: piston position
// p[i] and valve travel v[i] from the mid-gear mean after i degrees turned. Admission (lead,
// port opening, cut-off) and exhaust (release, compression) of each end of the cylinder.

// Percent of the stroke in which the piston stands at `c`, counted from its dead centre:
// the front stroke runs from -os (crank 0) to +os (crank 180), the back stroke back again.
inline double stroke_percent(double c, double os, bool back_stroke) {
  double from_front = (os + c) / os / 2 * 100;
  return back_stroke ? 100 - from_front : from_front;
}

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

// Release and compression of one end of the cylinder, read from a revolution's tables.
//
// The end is the one admitted in the stroke that begins at dead centre `stroke_start`
// (0 front, 180 back); its side of the valve is the sign of the valve travel there. After
// cut-off (closing index `cutoff_index`, where |v| fell to the lap), release is the first
// degree at which the travel on that side has fallen to -exhaust_lap, and compression the
// first degree after it where the travel rises above -exhaust_lap again. The tables are
// periodic (entry 360 is entry 0), so a search runs on into the next revolution.
//
// Positions are interpolated in piston position between the two entries that bracket the
// event and given as percent of the stroke in which they happen, counted from its dead
// centre. A search that finds no event within a revolution gives no value.
struct ExhaustEvents {
  std::optional<double> release;
  std::optional<double> compression;
};

ExhaustEvents exhaust_events(const double* pistrav, const double* valtrav, double os,
                             int stroke_start, int cutoff_index, double exhaust_lap);

// Admission and exhaust of one end; the exhaust is searched for only after a cut-off found.
struct EndEvents {
  StrokeValveEvents admission;
  ExhaustEvents exhaust;
};

struct RevolutionEvents {
  EndEvents front;
  EndEvents back;
};

RevolutionEvents revolution_events(const double* pistrav, const double* valtrav, double os,
                                   double lap, double exhaust_lap);

}  // namespace gear
