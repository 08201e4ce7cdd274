#include <cmath>
#include <cstdio>

#include "data/locodata.h"
#include "params/params.h"
#include "platform/graphics.h"

namespace params {

namespace {

// One line of the sheet, formatted into an 81-character buffer and written at (px, py).
template <typename... Values>
void sheet_line(int px, int py, const char* format, Values... values) {
  char line[81] = {};
  std::snprintf(line, sizeof line, format, values...);
  platform::outtextxy(px, py, line);
}

}  // namespace

void table(const data::locodata& d, const gear::GearState& g) {
  platform::clearviewport();
  sheet_line(50, 20, "%.19s", d.name);  // the title never runs past its 19 characters
  sheet_line(50, 35, "pk=%8.3f  fa=%8.3f  pr=%8.3f  ao=%7.3f  ro=%8.3f", d.pk, d.fa, d.pr, d.ao,
             d.ro);
  sheet_line(50, 50, "eh=%8.3f  qf=%8.3f  qt=%8.3f  cs=%8.3f  d1c=%8.3f", d.eh, d.qf, d.qt, d.cs,
             d.d1c);
  sheet_line(50, 65, "es=%8.3f  eg=%8.3f  db=%8.3f  ab=%8.3f  lap=%8.3f", d.es, d.eg, d.db, d.ab,
             d.lap);
  sheet_line(50, 80, "ka=%8.3f dd1=%8.3f", d.ka, d.dd1);
  sheet_line(300, 80, "inclination of gear=%8.3f", g.incl);
  sheet_line(50, 95, "height of valve above cylinder=%8.3f", d.yg);
  sheet_line(50, 110, "Centre of curvature of exp link to r=%8.3f", g.zr);
  // The valve type alone decides the wording; b's sign is not consulted.
  const bool slide = d.piston == -1;
  platform::outtextxy(400, 95, slide ? "slide valves" : "piston valves");
  sheet_line(50, 125,
             slide ? "return crank leads main crank by %8.3f degrees"
                   : "return crank follows main crank by %8.3f degrees",
             std::fabs(g.b));
  sheet_line(50, 140, "port width=%8.3f", d.pw);
}

}  // namespace params
