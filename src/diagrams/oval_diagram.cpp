#include "diagrams/oval_diagram.h"

#include <cmath>

#include "diagrams/quotient.h"
#include "diagrams/valve_events.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/pixel.h"

namespace {


// Under the box, above the events header.
constexpr int note_x = 63;
constexpr int note_y = 260;

void horizontal(double maxx, double maxy, double f) {
  int y = to_pixel(maxy * f);
  line(to_pixel(0.1 * maxx), y, to_pixel(0.9 * maxx), y);
}

}  // namespace

// Verticals every tenth of the stroke, each step truncating the running sum; horizontals
// at the box edges (+-(lap + pw)), at +-lap and at zero travel.
void grid(double lap, double pw) {
  setbkcolor(light_grey);
  setcolor(red);
  setlinestyle(DASHED_LINE, 1, 1);
  double maxx = getmaxx();
  double maxy = getmaxy();
  int top = to_pixel(0.1 * maxy);
  int bottom = to_pixel(0.5 * maxy);
  for (int x = to_pixel(0.1 * maxx); x <= 0.9 * maxx; x = to_pixel(x + 0.08 * maxx))
    line(x, top, x, bottom);

  // With lap + pw = 0 the lap lines have no place in the box; they are left out.
  double lap_share = quotient(0.2 * lap, lap + pw);
  bool laps = std::isfinite(lap_share);
  horizontal(maxx, maxy, 0.5);
  if (laps) horizontal(maxx, maxy, 0.3 + lap_share);
  horizontal(maxx, maxy, 0.3);
  if (laps) horizontal(maxx, maxy, 0.3 - lap_share);
  horizontal(maxx, maxy, 0.1);

  setcolor(blue);
  outtextxy(50, 300, "slide    front    front    front     back     back     back     max");
  outtextxy(50, 315, "angle     lead     port      cut     lead     port      cut   diedisp");
}

// Piston position -ab on the box's left edge, +ab on its right.
double xscale(double x, double ab) { return getmaxx() * (quotient(x * 0.4, ab) + 0.5); }

// Valve displacement 0 on 0.3 maxy, +(lap + pw) on the top edge.
double yscale(double y, double lap, double pw) {
  return getmaxy() * (0.3 - quotient(y * 0.2, lap + pw));
}

void plot(const double* pistrav, const double* valtrav, double ab, double lap, double pw) {
  setcolor(blue);
  setlinestyle(SOLID_LINE, 1, 1);
  // A zero divisor of the scales would put every point at infinity: say so instead.
  if (ab == 0) {
    outtextxy(note_x, note_y, "no oval: the crank radius ab is 0");
    return;
  }
  if (lap + pw == 0) {
    outtextxy(note_x, note_y, "no oval: lap + pw is 0");
    return;
  }
  moveto(to_pixel(xscale(pistrav[0], ab)), to_pixel(yscale(valtrav[0], lap, pw)));
  for (int crank = 1; crank <= 360; ++crank)
    lineto(to_pixel(xscale(pistrav[crank], ab)), to_pixel(yscale(valtrav[crank], lap, pw)));
}

void summary(const double* pistrav, const double* valtrav, double maxdie, double os, double lap,
             int run) {
  std::string row = events_row(valve_events(pistrav, valtrav, os, lap), maxdie);
  outtextxy(50, 320 + 15 * run, row.c_str());
}
