#include "diagrams/valve_events.h"

#include <cmath>
#include <cstdio>

#include "diagrams/quotient.h"

namespace diagrams {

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
  double travelled = (os + c) / os / 2 * 100;
  e.cutoff.value = back_stroke ? 100 - travelled : travelled;
  return e;
}

void append_field(std::string& row, const EventFigure& figure, const char* format) {
  const char* word = nullptr;
  if (figure.status == EventStatus::not_reached)
    word = "     none";
  else if (figure.status == EventStatus::zero_divisor)
    word = " div by 0";
  else if (!std::isfinite(figure.value))
    word = "       --";
  if (word) {
    row += word;
    return;
  }
  // A finite double in %9.3f can run to some 320 characters; the row grows, nothing spills.
  char field[400];
  std::snprintf(field, sizeof field, format, figure.value);
  row += field;
}

}  // namespace

ValveEvents valve_events(const double* pistrav, const double* valtrav, double os, double lap) {
  return {stroke_events(pistrav, valtrav, 0, os, lap, false),
          stroke_events(pistrav, valtrav, 180, os, lap, true)};
}

std::string events_row(const ValveEvents& events, double maxdie) {
  std::string row = "     ";
  append_field(row, events.front.lead, "%9.3f");
  append_field(row, events.front.port, "%9.3f");
  append_field(row, events.front.cutoff, "%9.1f");
  append_field(row, events.back.lead, "%9.3f");
  append_field(row, events.back.port, "%9.3f");
  append_field(row, events.back.cutoff, "%9.1f");
  append_field(row, EventFigure{maxdie}, "%9.3f");
  return row;
}

}  // namespace diagrams
