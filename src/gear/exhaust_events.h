#pragma once
#include <optional>

namespace gear {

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

}  // namespace gear
