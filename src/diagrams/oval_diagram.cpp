#include "diagrams/oval_diagram.h"

#include <cmath>

#include "diagrams/events_row.h"
#include "diagrams/quotient.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/pixel.h"

namespace diagrams {

namespace {

// Under the box, above the events header.
constexpr int note_x = 63;
constexpr int note_y = 260;

void horizontal(double maxx, double maxy, double f) {
  int y = platform::to_pixel(maxy * f);
  platform::line(platform::to_pixel(0.1 * maxx), y, platform::to_pixel(0.9 * maxx), y);
}

}  // namespace

// Verticals every tenth of the stroke, each step truncating the running sum; horizontals
// at the box edges (+-(lap + pw)), at +-lap and at zero travel.
void grid(double lap, double pw) {
  platform::setbkcolor(platform::light_grey);
  platform::setcolor(platform::red);
  platform::setlinestyle(platform::DASHED_LINE, 1, 1);
  double maxx = platform::getmaxx();
  double maxy = platform::getmaxy();
  int top = platform::to_pixel(0.1 * maxy);
  int bottom = platform::to_pixel(0.5 * maxy);
  for (int x = platform::to_pixel(0.1 * maxx); x <= 0.9 * maxx;
       x = platform::to_pixel(x + 0.08 * maxx))
    platform::line(x, top, x, bottom);

  // With lap + pw = 0 the lap lines have no place in the box; they are left out.
  double lap_share = quotient(0.2 * lap, lap + pw);
  bool laps = std::isfinite(lap_share);
  horizontal(maxx, maxy, 0.5);
  if (laps) horizontal(maxx, maxy, 0.3 + lap_share);
  horizontal(maxx, maxy, 0.3);
  if (laps) horizontal(maxx, maxy, 0.3 - lap_share);
  horizontal(maxx, maxy, 0.1);

  platform::setcolor(platform::blue);
  platform::outtextxy(50, 300,
                      "slide    front    front    front     back     back     back     max");
  platform::outtextxy(50, 315,
                      "angle     lead     port      cut     lead     port      cut   diedisp");
}

// Piston position -ab on the box's left edge, +ab on its right.
double xscale(double x, double ab) { return platform::getmaxx() * (quotient(x * 0.4, ab) + 0.5); }

// Valve displacement 0 on 0.3 maxy, +(lap + pw) on the top edge.
double yscale(double y, double lap, double pw) {
  return platform::getmaxy() * (0.3 - quotient(y * 0.2, lap + pw));
}

void plot(const double* pistrav, const double* valtrav, double ab, double lap, double pw) {
  platform::setcolor(platform::blue);
  platform::setlinestyle(platform::SOLID_LINE, 1, 1);
  // A zero divisor of the scales would put every point at infinity: say so instead.
  if (ab == 0) {
    platform::outtextxy(note_x, note_y, "no oval: the crank radius ab is 0");
    return;
  }
  if (lap + pw == 0) {
    platform::outtextxy(note_x, note_y, "no oval: lap + pw is 0");
    return;
  }
  platform::moveto(platform::to_pixel(xscale(pistrav[0], ab)),
                   platform::to_pixel(yscale(valtrav[0], lap, pw)));
  for (int crank = 1; crank <= 360; ++crank)
    platform::lineto(platform::to_pixel(xscale(pistrav[crank], ab)),
                     platform::to_pixel(yscale(valtrav[crank], lap, pw)));
}

void summary(const double* pistrav, const double* valtrav, double maxdie, double os, double lap,
             int run) {
  std::string row = events_row(gear::valve_events(pistrav, valtrav, os, lap), maxdie);
  platform::outtextxy(50, events_row_y(run), row.c_str());
}

}  // namespace diagrams
