#include "gear/exhaust_events.h"

#include <cmath>

namespace gear {

namespace {

constexpr int revolution = 360;

// Entry i of a periodic table, i >= 0.
double periodic(const double* table, int i) { return table[i % revolution]; }

// Percent of the stroke in which the piston stands at `c` while the crank turns from
// degree i - 1 to degree i: the front stroke runs from -os (0 deg) to +os (180 deg), the
// back stroke back again.
double stroke_percent(double c, double os, int i) {
  int degree = i % revolution;
  bool front_stroke = degree > 0 && degree <= revolution / 2;
  double from_front = (os + c) / os / 2 * 100;
  return front_stroke ? from_front : 100 - from_front;
}

struct Crossing {
  int index;  // first entry past the crossing
  double percent;
};

// First i in [from, to] at which side*v has crossed `level` (downwards when `falling`,
// upwards otherwise), interpolated in piston position between entries i - 1 and i.
std::optional<Crossing> crossing(const double* p, const double* v, double os, double side, int from,
                                 int to, double level, bool falling) {
  for (int i = from; i <= to; ++i) {
    double d = side * periodic(v, i);
    bool crossed = falling ? d <= level : d > level;
    if (!crossed) continue;
    double d0 = side * periodic(v, i - 1);
    double p0 = periodic(p, i - 1);
    double p1 = periodic(p, i);
    double c = d0 == d ? p1 : p0 + (d0 - level) * (p1 - p0) / (d0 - d);
    return Crossing{i, stroke_percent(c, os, i)};
  }
  return std::nullopt;
}

}  // namespace

ExhaustEvents exhaust_events(const double* pistrav, const double* valtrav, double os,
                             int stroke_start, int cutoff_index, double exhaust_lap) {
  ExhaustEvents events;
  double side = valtrav[stroke_start] < 0 ? -1.0 : 1.0;
  double level = -exhaust_lap;
  if (os == 0 || cutoff_index <= stroke_start) return events;
  int last = stroke_start + revolution;
  auto release = crossing(pistrav, valtrav, os, side, cutoff_index, last, level, true);
  if (!release) return events;
  events.release = release->percent;
  auto compression = crossing(pistrav, valtrav, os, side, release->index + 1,
                              release->index + revolution, level, false);
  if (compression) events.compression = compression->percent;
  return events;
}

}  // namespace gear
