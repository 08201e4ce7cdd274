/*
 * Lays out the figures of one revolution as a single line of text: every figure passes through
 * append_field, which puts a nine-character word in its place when there is no number to print, so
 * the columns stay aligned.
 */
#include "diagrams/events_row.h"

#include <cmath>
#include <cstdio>

namespace diagrams {

namespace {

using gear::EventFigure;
using gear::EventStatus;

void append_field(std::string& row, const EventFigure& figure, const char* format) {
  const char* word = nullptr;
  // The status is tested before the value: a figure marked as not found may still hold a finite
  // number, which would otherwise print as a result.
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

std::string events_row(const gear::ValveEvents& events, double maxdie) {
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
