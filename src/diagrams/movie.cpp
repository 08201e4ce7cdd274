#include "diagrams/movie.h"

#include <cmath>
#include <numbers>

#include "data/locodata.h"
#include "diagrams/quotient.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/pixel.h"

namespace diagrams {

namespace {

constexpr int stroke_row = 200;

int X(const MovieScale& m, double x) { return platform::to_pixel((x + m.offset) * m.scale); }
int Y(const MovieScale& m, double y) { return platform::to_pixel(stroke_row - y * m.scale); }
int px(double length) { return platform::to_pixel(length); }

// With 4 ab + db + cs = 0 there is no scale: the gear and its guide lines are left out.
bool gear_drawable(const MovieScale& m) {
  return std::isfinite(m.scale) && std::isfinite(m.offset);
}

// Row 403, broken by two ports 30 columns wide whose walls run down to row 420.
void port_face(const data::locodata& d) {
  bool piston = d.piston == 1;
  platform::moveto(piston ? 80 : 140, 403);
  platform::linerel(90, 0);
  platform::linerel(0, 17);
  platform::moverel(30, 0);
  platform::linerel(0, -17);
  platform::linerel(piston ? 240 : 120, 0);
  platform::linerel(0, 17);
  platform::moverel(30, 0);
  platform::linerel(0, -17);
  platform::linerel(90, 0);
}

void guide_lines(const MovieFrame& f) {
  const data::locodata& d = f.d;
  const MovieScale& m = f.m;
  platform::line(20, stroke_row, 620, stroke_row);
  if (!gear_drawable(m)) return;
  // The valve line at spindle height, 15 pixels beyond lap + pw either side of posn_g.
  platform::moveto(px((m.offset + m.posn_g - d.lap - d.pw) * m.scale - 15), Y(m, d.yg));
  platform::linerel(px(2 * (d.lap + d.pw) * m.scale + 30), 0);
  platform::moveto(px((m.offset + m.xp) * m.scale - 15), Y(m, m.yp));
  platform::linerel(30, 0);
}

void gear(const MovieFrame& f) {
  const data::locodata& d = f.d;
  const MovieScale& m = f.m;
  const gear::GearState& g = f.g;
  if (!gear_drawable(m)) return;
  // Without a real beta (too small a lap for the gear) the link is drawn as its tail only,
  // running to the point of the arc on the line Z-P.
  bool link_arc = std::isfinite(m.beta);
  double beta = link_arc ? m.beta : 0;
  if (link_arc)
    platform::arc(X(m, g.xz), Y(m, g.yz), px(f.alpha - beta), px(f.alpha + beta),
                  px(d.eh * m.scale));

  double theta = (f.alpha - beta) * std::numbers::pi / 180;
  platform::moveto(X(m, f.xd), stroke_row);
  platform::lineto(X(m, g.xb), Y(m, g.yb));
  platform::lineto(X(m, d.db), stroke_row);
  platform::lineto(X(m, g.xo), Y(m, g.yo));
  platform::lineto(X(m, g.xr), Y(m, g.yr));
  platform::lineto(px((d.eh * std::cos(theta) + m.offset + g.xz) * m.scale),
                   px(stroke_row - (d.eh * std::sin(theta) + g.yz) * m.scale));

  platform::moveto(X(m, m.xq), Y(m, m.yq));
  platform::lineto(X(m, g.xt), Y(m, g.yt));

  platform::moveto(X(m, f.xj), Y(m, f.yj));
  platform::lineto(X(m, g.xe), Y(m, g.ye));
  platform::lineto(X(m, f.xg), Y(m, d.yg));
  platform::lineto(X(m, g.xs), Y(m, g.ys));
  platform::lineto(X(m, g.xc), Y(m, m.yc));
  platform::linerel(0, px(-d.d1c * m.scale));
  platform::linerel(px(-d.dd1 * m.scale), 0);

  platform::circle(X(m, f.xg), Y(m, d.yg), 2);
  platform::circle(X(m, f.xd), stroke_row, 2);
  platform::circle(X(m, g.xh), Y(m, g.yh), 2);
}

// A spool centred on column 320 + v s: heads (W + L) s wide, outer edges 5W and inner edges
// 4W - L from the centre, joined by a neck between rows 360 and 380.
void piston_valve(double v, double s, double W, double L) {
  platform::moveto(px((v + 4 * W - L) * s + 320), 400);
  platform::linerel(0, -20);
  platform::linerel(px(-(8 * W - 2 * L) * s), 0);
  platform::linerel(0, 20);
  platform::linerel(px(-(W + L) * s), 0);
  platform::linerel(0, -60);
  platform::linerel(px((W + L) * s), 0);
  platform::linerel(0, 20);
  platform::linerel(px((8 * W - 2 * L) * s), 0);
  platform::linerel(0, -20);
  platform::linerel(px((W + L) * s), 0);
  platform::linerel(0, 60);
  platform::linerel(px(-(W + L) * s), 0);
}

// A D valve centred on column 320 - v s, faces 3W + L from its centre, with an exhaust
// cavity 4W wide and 20 rows deep under it.
void slide_valve(double v, double s, double W, double L) {
  platform::moveto(px(320 - (v + 3 * W + L) * s), 400);
  platform::linerel(0, -50);
  platform::linerel(px((6 * W + 2 * L) * s), 0);
  platform::linerel(0, 50);
  platform::linerel(px(-(W + L) * s), 0);
  platform::linerel(0, -20);
  platform::linerel(px(-4 * W * s), 0);
  platform::linerel(0, 20);
  platform::linerel(px(-(W + L) * s), 0);
}

// With a zero port width there is no valve scale, and no valve is drawn.
void valve(const MovieFrame& f) {
  const data::locodata& d = f.d;
  double s = f.m.scale2;
  if (!std::isfinite(s)) return;
  if (d.piston == 1)
    piston_valve(f.v, s, d.pw, d.lap);
  else
    slide_valve(f.v, s, d.pw, d.lap);
}

void moving_parts(const MovieFrame& f) {
  guide_lines(f);
  gear(f);
  valve(f);
}

}  // namespace

// The link must swing the valve through a half travel of 2 lap, of which the lever takes
// in_phase = ab eg / es from the crosshead; the link supplies the rest at right angles,
// out_phase = sqrt((2 lap)^2 - in_phase^2), scaled by its leverage pr / ao with a fifth
// added: u. The arc drawn spans beta = asin(u / eh) either side of P.
void movie_setup(const data::locodata& d, MovieScale& m) {
  m.xq = d.db - d.qf;
  m.yq = d.fa;
  m.yc = -d.d1c;
  m.xp = d.db - d.pk;
  m.yp = d.ka;
  double in_phase = quotient(d.ab * d.eg, d.es);
  double total = 2 * d.lap;
  double square = total * total - in_phase * in_phase;
  double out_phase = square >= 0 ? std::sqrt(square) : std::nan("");
  double u = quotient(d.pr * out_phase, d.ao) * 1.2;
  double sine = quotient(u, d.eh);
  m.beta = sine >= -1 && sine <= 1 ? std::asin(sine) * 180 / std::numbers::pi : std::nan("");
  m.scale = quotient(640, 4 * d.ab + d.db + d.cs);
  m.scale2 = quotient(30, d.pw);
  m.posn_g = m.xp - d.eh;
  m.ej = d.eh + d.pk - d.qf;
  m.offset = 2 * d.ab + d.cs;
}

// J lies on the line from E through the die H, ej from E. alpha is the one-argument
// arctangent of (yp - yz) / (xp - xz); with P straight above or below Z it is +-90.
MovieFrame movie(const data::locodata& d, const gear::GearState& g, MovieScale& m, int run,
                 const double* valtrav, double xg, int crank) {
  if (run == 1 && crank == 0) movie_setup(d, m);
  int entry = gear::table_entry(crank);
  MovieFrame f{d,
               m,
               g,
               xg,
               g.posn_d[entry],
               valtrav[entry],
               std::atan(quotient(m.yp - g.yz, m.xp - g.xz)) * 180 / std::numbers::pi,
               g.xe + quotient((g.xh - g.xe) * m.ej, d.eh),
               g.ye - quotient((g.ye - g.yh) * m.ej, d.eh)};

  port_face(d);
  platform::setcolor(platform::red);
  setlinestyle(platform::DASHED_LINE, 1, 1);
  guide_lines(f);
  platform::setcolor(platform::blue);
  setlinestyle(platform::SOLID_LINE, 1, 1);
  gear(f);
  valve(f);
  return f;
}

// The same lines once more in the background colour, all solid; the port face stays.
void wipe_frame(const MovieFrame& f) {
  platform::setcolor(platform::light_grey);
  moving_parts(f);
  platform::setcolor(platform::blue);
}

}  // namespace diagrams
