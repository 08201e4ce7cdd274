#include "page/label_placement.h"

#include <algorithm>
#include <limits>

namespace page {

namespace {

constexpr double character_width = 0.62, ascent = 0.78, descent = 0.24;
constexpr double clearance = 1.5;  // pixels kept free around a label

}  // namespace

double Box::overlap(const Box& other) const {
  double w = std::min(right, other.right) - std::max(left, other.left);
  double h = std::min(bottom, other.bottom) - std::max(top, other.top);
  return w > 0 && h > 0 ? w * h : 0;
}

Box text_box(std::string_view text, double size, double centre_x, double baseline) {
  double half = static_cast<double>(text.size()) * character_width * size / 2;
  return {centre_x - half, baseline - ascent * size, centre_x + half, baseline + descent * size};
}

double baseline_in(const Box& box, double size) {
  return (box.top + box.bottom) / 2 + (ascent - descent) * size / 2;
}

double LabelPlacer::cost(const Box& box) const {
  Box padded{box.left - clearance, box.top - clearance, box.right + clearance,
             box.bottom + clearance};
  double covered = 0;
  for (const Box& taken : taken_) covered += padded.overlap(taken);
  // What lies outside the drawing counts as covered.
  covered += box.width() * box.height() - box.overlap(drawing_);
  return covered;
}

// Whether the segment meets the box: the part of it within the box's x and y ranges, found
// by clipping its parameter t (0 to 1) to each pair of sides in turn.
bool LabelPlacer::crosses_a_line(const Box& box) const {
  for (const Line& l : lines_) {
    double t0 = 0, t1 = 1;
    auto clip = [&](double p, double q) {  // keeps where p t <= q
      if (p == 0) return q >= 0;
      double t = q / p;
      if (p < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      return t0 <= t1;
    };
    double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    if (clip(-dx, l.x1 - box.left) && clip(dx, box.right - l.x1) && clip(-dy, l.y1 - box.top) &&
        clip(dy, box.bottom - l.y1))
      return true;
  }
  return false;
}

Box LabelPlacer::place(std::span<const Box> places) {
  // Among the places that cover nothing, a line crossed costs as much as going this many
  // places down the list.
  constexpr double line_crossed = 10;
  const Box* chosen = nullptr;
  double best_rank = std::numeric_limits<double>::infinity();
  const Box* least_covering = &places.front();
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < places.size() && k < best_rank; ++k) {
    const Box& box = places[k];
    double c = cost(box);
    if (c == 0) {
      double rank = static_cast<double>(k) + (crosses_a_line(box) ? line_crossed : 0);
      if (rank < best_rank) {
        best_rank = rank;
        chosen = &box;
      }
    } else if (c < least) {
      least = c;
      least_covering = &box;
    }
  }
  if (!chosen) chosen = least_covering;
  taken_.push_back(*chosen);
  return *chosen;
}

}  // namespace page
