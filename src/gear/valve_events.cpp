#include "gear/valve_events.h"

#include <cmath>

namespace gear {

namespace {

constexpr int last_entry = 360;

// Lead at dead centre s; the greatest opening where |v| first stops growing; cut-off where
// |v| has fallen to the lap, interpolated in piston position between the two entries that
// bracket it: c = p[i-1] + (|v[i-1]| - lap) (p[i] - p[i-1]) / |v[i-1] - v[i]|.
StrokeValveEvents stroke_events(const double* p, const double* v, int s, double os, double lap,
                                bool back_stroke) {
  StrokeValveEvents e;
  e.lead.value = std::fabs(v[s]) - lap;

  int i = s + 1;
  while (i < last_entry && std::fabs(v[i]) > std::fabs(v[i - 1])) ++i;
  e.peak_index = i - 1;
  e.port.value = std::fabs(v[i - 1]) - lap;
  if (std::fabs(v[i]) > std::fabs(v[i - 1])) e.port.status = EventStatus::not_reached;

  while (i < last_entry && std::fabs(v[i]) > lap) ++i;
  e.closing_index = i;
  if (std::fabs(v[i]) > lap) {
    e.cutoff.status = EventStatus::not_reached;
    return e;
  }
  double fall = std::fabs(v[i - 1] - v[i]);
  if (fall == 0 || os == 0) {
    e.cutoff.status = EventStatus::zero_divisor;
    return e;
  }
  double c = p[i - 1] + (std::fabs(v[i - 1]) - lap) * (p[i] - p[i - 1]) / fall;
  e.closing_position = c;
  e.cutoff.value = stroke_percent(c, os, back_stroke);
  return e;
}

constexpr int revolution = 360;

// Entry i of a periodic table, i >= 0.
double periodic(const double* table, int i) { return table[i % revolution]; }

// Whether the crank turning from degree i - 1 to degree i runs the back stroke.
bool in_back_stroke(int i) {
  int degree = i % revolution;
  return !(degree > 0 && degree <= revolution / 2);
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
    return Crossing{i, stroke_percent(c, os, in_back_stroke(i))};
  }
  return std::nullopt;
}

}  // namespace

ValveEvents valve_events(const double* pistrav, const double* valtrav, double os, double lap) {
  return {stroke_events(pistrav, valtrav, 0, os, lap, false),
          stroke_events(pistrav, valtrav, 180, os, lap, true)};
}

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

RevolutionEvents revolution_events(const double* pistrav, const double* valtrav, double os,
                                   double lap, double exhaust_lap) {
  ValveEvents admission = valve_events(pistrav, valtrav, os, lap);
  auto exhaust = [&](const StrokeValveEvents& stroke, int start) {
    if (!stroke.cutoff.found()) return ExhaustEvents{};
    return exhaust_events(pistrav, valtrav, os, start, stroke.closing_index, exhaust_lap);
  };
  return {{admission.front, exhaust(admission.front, 0)},
          {admission.back, exhaust(admission.back, 180)}};
}

}  // namespace gear
