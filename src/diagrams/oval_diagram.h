#pragma once

namespace diagrams {

// The dashed grid and the two header lines of the events table.
void grid(double lap, double pw);
double xscale(double x, double ab);
double yscale(double y, double lap, double pw);
// One oval: valve travel against piston position, 360 straight pieces.
void plot(const double* pistrav, const double* valtrav, double ab, double lap, double pw);
// The screen row of the events row of lift-arm angle `run` (1..5), under the header.
inline int events_row_y(int run) { return 320 + 15 * run; }

// One row of valve events at (50, events_row_y(run)).
void summary(const double* pistrav, const double* valtrav, double maxdie, double os, double lap,
             int run);

}  // namespace diagrams
