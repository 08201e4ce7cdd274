#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "platform/framebuffer.h"

namespace platform {

namespace {

using i64 = std::int64_t;

// Integer division rounded down and up, for either sign of either operand (d != 0).
i64 floor_div(i64 n, i64 d) {
  i64 q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}
i64 ceil_div(i64 n, i64 d) {
  i64 q = n / d;
  if ((n % d != 0) && ((n < 0) == (d < 0))) ++q;
  return q;
}

void plot(Framebuffer& screen, const ClipRect& clip, i64 x, i64 y, std::uint8_t colour) {
  if (clip.contains(x, y)) screen.set(static_cast<int>(x), static_cast<int>(y), colour);
}

// A line along its major axis u, from (u0, v0) to (u1, v1) with u0 < u1 and
// |v1 - v0| <= u1 - u0. At step t = u - u0 the minor coordinate is
//   v(t) = v0 + floor((2 dv t + du) / (2 du)),
// the exact line rounded to the nearest pixel (halves upwards), which is what
// Bresenham's error term walks. v(t) is monotone, so the steps whose pixel lies in
// [vlo, vhi] form one interval, solved for directly:
//   v(t) >= vlo  <=>  2 dv t >= (vlo - v0) 2 du - du
//   v(t) <= vhi  <=>  2 dv t <= (vhi - v0 + 1) 2 du - du - 1
struct MajorLine {
  i64 u0, v0, u1, v1;
};

struct StepRange {
  i64 first, last;  // empty when first > last
};

StepRange visible_steps(const MajorLine& l, i64 ulo, i64 uhi, i64 vlo, i64 vhi) {
  const i64 du = l.u1 - l.u0;
  const i64 dv = l.v1 - l.v0;
  StepRange r{std::max<i64>(0, ulo - l.u0), std::min<i64>(du, uhi - l.u0)};
  if (r.first > r.last) return r;
  const i64 below = (vlo - l.v0) * 2 * du - du;          // 2 dv t >= below
  const i64 above = (vhi - l.v0 + 1) * 2 * du - du - 1;  // 2 dv t <= above
  if (dv == 0) {
    if (below > 0 || above < 0) r.first = r.last + 1;
    return r;
  }
  const i64 m = 2 * dv;
  i64 t_min, t_max;
  if (m > 0) {
    t_min = ceil_div(below, m);
    t_max = floor_div(above, m);
  } else {
    t_min = ceil_div(above, m);
    t_max = floor_div(below, m);
  }
  r.first = std::max(r.first, t_min);
  r.last = std::min(r.last, t_max);
  return r;
}

// Walks the visible steps with Bresenham's error term, started exactly where the
// unclipped walk would be. `set(u, v, t)` receives each pixel and its step number.
template <typename Set>
void walk(const MajorLine& l, StepRange steps, Set set) {
  if (steps.first > steps.last) return;
  const i64 du = l.u1 - l.u0;
  const i64 dv = l.v1 - l.v0;
  const i64 d = 2 * du;
  i64 n = 2 * dv * steps.first + du;
  i64 q = floor_div(n, d);
  i64 rem = n - q * d;  // 0 <= rem < d
  for (i64 t = steps.first; t <= steps.last; ++t) {
    set(l.u0 + t, l.v0 + q, t);
    rem += 2 * dv;
    if (rem >= d) {
      rem -= d;
      ++q;
    } else if (rem < 0) {
      rem += d;
      --q;
    }
  }
}

bool pattern_on(LinePattern pattern, i64 index) {
  return (pattern >> (15 - static_cast<int>(index % 16))) & 1;
}

// Nearest integer to sqrt(n), n >= 0; never a tie, since n is an integer.
i64 rounded_sqrt(i64 n) {
  i64 y = static_cast<i64>(std::sqrt(static_cast<double>(n)));
  while (y > 0 && y * y > n) --y;
  while ((y + 1) * (y + 1) <= n) ++y;
  return n > y * y + y ? y + 1 : y;
}

// The angle in degrees [0, 360) of (dx, dy) with y up. Multiplied by 180 and then divided by
// pi, in that order, as the gear turns radians into degrees: a * (180 / pi) differs in the
// last bit for some angles, and whether a pixel lies on an arc is decided by comparing its
// angle with the arc's ends.
double direction(i64 dx, i64 dy_up) {
  double a =
      std::atan2(static_cast<double>(dy_up), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360.0 : a;
}

// Every pixel of the midpoint circle that can reach `clip`, handed to `set(px, py)`.
// In the octant 0 <= x <= y the circle is y = round(sqrt(r^2 - x^2)) (the midpoint
// rule), mirrored eight ways. A mirrored pixel is visible only when x puts one of its
// coordinates inside the clip rectangle, so only those x are visited: at most the
// rectangle's width and height twice over, whatever the radius.
template <typename Set>
void circle_pixels(const ClipRect& clip, i64 xc, i64 yc, i64 r, Set set) {
  if (r < 0) return;
  if (xc + r < clip.left || xc - r > clip.right || yc + r < clip.top || yc - r > clip.bottom)
    return;
  StepRange spans[4] = {
      {clip.left - xc, clip.right - xc},
      {xc - clip.right, xc - clip.left},
      {clip.top - yc, clip.bottom - yc},
      {yc - clip.bottom, yc - clip.top},
  };
  for (StepRange& span : spans) {
    span.first = std::max<i64>(span.first, 0);
    span.last = std::min(span.last, r);
  }
  std::sort(std::begin(spans), std::end(spans),
            [](StepRange a, StepRange b) { return a.first < b.first; });
  i64 next = 0;  // the spans overlap for small circles: visit each x once
  for (StepRange span : spans) {
    i64 first = std::max(span.first, next);
    i64 last = span.last;
    if (first > last) continue;
    next = last + 1;
    for (i64 x = first; x <= last; ++x) {
      i64 y = rounded_sqrt(r * r - x * x);
      if (x > y) break;
      set(xc + x, yc - y);
      set(xc - x, yc - y);
      set(xc + x, yc + y);
      set(xc - x, yc + y);
      set(xc + y, yc - x);
      set(xc - y, yc - x);
      set(xc + y, yc + x);
      set(xc - y, yc + x);
    }
  }
}

}  // namespace

void raster_line(Framebuffer& screen, const ClipRect& clip, i64 x1, i64 y1, i64 x2, i64 y2,
                 std::uint8_t colour, LinePattern pattern) {
  const i64 dx = x2 - x1;
  const i64 dy = y2 - y1;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Rasterized from the endpoint with the smaller major coordinate, so both directions
  // set the same pixels; the pattern keeps counting from the given start.
  i64 u1 = x_major ? x1 : y1, v1 = x_major ? y1 : x1;
  i64 u2 = x_major ? x2 : y2, v2 = x_major ? y2 : x2;
  const bool reversed = u2 < u1;
  if (reversed) {
    std::swap(u1, u2);
    std::swap(v1, v2);
  }
  if (u1 == u2) {  // a single point
    if (pattern_on(pattern, 0)) plot(screen, clip, x1, y1, colour);
    return;
  }
  const MajorLine l{u1, v1, u2, v2};
  const i64 du = u2 - u1;
  StepRange steps = x_major ? visible_steps(l, clip.left, clip.right, clip.top, clip.bottom)
                            : visible_steps(l, clip.top, clip.bottom, clip.left, clip.right);
  walk(l, steps, [&](i64 u, i64 v, i64 t) {
    if (!pattern_on(pattern, reversed ? du - t : t)) return;
    if (x_major)
      plot(screen, clip, u, v, colour);
    else
      plot(screen, clip, v, u, colour);
  });
}

void raster_circle(Framebuffer& screen, const ClipRect& clip, i64 xc, i64 yc, i64 radius,
                   std::uint8_t colour) {
  circle_pixels(clip, xc, yc, radius, [&](i64 px, i64 py) { plot(screen, clip, px, py, colour); });
}

void raster_arc(Framebuffer& screen, const ClipRect& clip, i64 xc, i64 yc, i64 radius, int start,
                int sweep, std::uint8_t colour) {
  if (sweep >= 360) {
    raster_circle(screen, clip, xc, yc, radius, colour);
    return;
  }
  circle_pixels(clip, xc, yc, radius, [&](i64 px, i64 py) {
    if (!clip.contains(px, py)) return;
    // Slack of a hair either side, so a pixel exactly on a boundary direction counts.
    double from_start = direction(px - xc, yc - py) - start;
    if (from_start < -1e-9) from_start += 360.0;
    if (from_start <= sweep + 1e-9) screen.set(static_cast<int>(px), static_cast<int>(py), colour);
  });
}

}  // namespace platform
