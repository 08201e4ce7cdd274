#include "diagrams/movie.h"

#include <cmath>
#include <cstdlib>

#include "data/locodata.h"
#include "diagrams/quotient.h"
#include "numerics/pi.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/pixel.h"

namespace {

constexpr int stroke_row = 200;

// The values one frame draws, worked out before the first line.
struct Frame {
  const MovieScale& m;
  const GearState& g;
  double xg;
  double xd;     // crosshead
  double v;      // valve travel
  double alpha;  // degrees, direction from Z to P
  double xj, yj;
};

int X(const MovieScale& m, double x) { return to_pixel((x + m.offset) * m.scale); }
int Y(const MovieScale& m, double y) { return to_pixel(stroke_row - y * m.scale); }
int px(double length) { return to_pixel(length); }

// With 4 ab + db + cs = 0 there is no scale: the gear and its guide lines are left out.
bool gear_drawable(const MovieScale& m) {
  return std::isfinite(m.scale) && std::isfinite(m.offset);
}

// Row 403, broken by two ports 30 columns wide whose walls run down to row 420.
void port_face() {
  bool piston = x->piston == 1;
  moveto(piston ? 80 : 140, 403);
  linerel(90, 0);
  linerel(0, 17);
  moverel(30, 0);
  linerel(0, -17);
  linerel(piston ? 240 : 120, 0);
  linerel(0, 17);
  moverel(30, 0);
  linerel(0, -17);
  linerel(90, 0);
}

void guide_lines(const Frame& f) {
  const MovieScale& m = f.m;
  line(20, stroke_row, 620, stroke_row);
  if (!gear_drawable(m)) return;
  // The valve line at spindle height, 15 pixels beyond lap + pw either side of posn_g.
  moveto(px((m.offset + m.posn_g - x->lap - x->pw) * m.scale - 15), Y(m, x->yg));
  linerel(px(2 * (x->lap + x->pw) * m.scale + 30), 0);
  moveto(px((m.offset + m.xp) * m.scale - 15), Y(m, m.yp));
  linerel(30, 0);
}

void gear(const Frame& f) {
  const MovieScale& m = f.m;
  const GearState& g = f.g;
  if (!gear_drawable(m)) return;
  // Without a real beta (too small a lap for the gear) the link is drawn as its tail only,
  // running to the point of the arc on the line Z-P.
  bool link_arc = std::isfinite(m.beta);
  double beta = link_arc ? m.beta : 0;
  if (link_arc)
    arc(X(m, g.xz), Y(m, g.yz), px(f.alpha - beta), px(f.alpha + beta), px(x->eh * m.scale));

  double theta = (f.alpha - beta) * pi / 180;
  moveto(X(m, f.xd), stroke_row);
  lineto(X(m, g.xb), Y(m, g.yb));
  lineto(X(m, x->db), stroke_row);
  lineto(X(m, g.xo), Y(m, g.yo));
  lineto(X(m, g.xr), Y(m, g.yr));
  lineto(px((x->eh * std::cos(theta) + m.offset + g.xz) * m.scale),
         px(stroke_row - (x->eh * std::sin(theta) + g.yz) * m.scale));

  moveto(X(m, m.xq), Y(m, m.yq));
  lineto(X(m, g.xt), Y(m, g.yt));

  moveto(X(m, f.xj), Y(m, f.yj));
  lineto(X(m, g.xe), Y(m, g.ye));
  lineto(X(m, f.xg), Y(m, x->yg));
  lineto(X(m, g.xs), Y(m, g.ys));
  lineto(X(m, g.xc), Y(m, m.yc));
  linerel(0, px(-x->d1c * m.scale));
  linerel(px(-x->dd1 * m.scale), 0);

  circle(X(m, f.xg), Y(m, x->yg), 2);
  circle(X(m, f.xd), stroke_row, 2);
  circle(X(m, g.xh), Y(m, g.yh), 2);
}

// A spool centred on column 320 + v s: heads (W + L) s wide, outer edges 5W and inner edges
// 4W - L from the centre, joined by a neck between rows 360 and 380.
void piston_valve(double v, double s, double W, double L) {
  moveto(px((v + 4 * W - L) * s + 320), 400);
  linerel(0, -20);
  linerel(px(-(8 * W - 2 * L) * s), 0);
  linerel(0, 20);
  linerel(px(-(W + L) * s), 0);
  linerel(0, -60);
  linerel(px((W + L) * s), 0);
  linerel(0, 20);
  linerel(px((8 * W - 2 * L) * s), 0);
  linerel(0, -20);
  linerel(px((W + L) * s), 0);
  linerel(0, 60);
  linerel(px(-(W + L) * s), 0);
}

// A D valve centred on column 320 - v s, faces 3W + L from its centre, with an exhaust
// cavity 4W wide and 20 rows deep under it.
void slide_valve(double v, double s, double W, double L) {
  moveto(px(320 - (v + 3 * W + L) * s), 400);
  linerel(0, -50);
  linerel(px((6 * W + 2 * L) * s), 0);
  linerel(0, 50);
  linerel(px(-(W + L) * s), 0);
  linerel(0, -20);
  linerel(px(-4 * W * s), 0);
  linerel(0, 20);
  linerel(px(-(W + L) * s), 0);
}

// With a zero port width there is no valve scale, and no valve is drawn.
void valve(const Frame& f) {
  double s = f.m.scale2;
  if (!std::isfinite(s)) return;
  if (x->piston == 1)
    piston_valve(f.v, s, x->pw, x->lap);
  else
    slide_valve(f.v, s, x->pw, x->lap);
}

void moving_parts(const Frame& f) {
  guide_lines(f);
  gear(f);
  valve(f);
}

}  // namespace

// The link must swing the valve through a half travel of 2 lap, of which the lever takes
// in_phase = ab eg / es from the crosshead; the link supplies the rest at right angles,
// out_phase = sqrt((2 lap)^2 - in_phase^2), scaled by its leverage pr / ao with a fifth
// added: u. The arc drawn spans beta = asin(u / eh) either side of P.
void movie_setup(MovieScale& m) {
  m.xq = x->db - x->qf;
  m.yq = x->fa;
  m.yc = -x->d1c;
  m.xp = x->db - x->pk;
  m.yp = x->ka;
  double in_phase = quotient(x->ab * x->eg, x->es);
  double total = 2 * x->lap;
  double square = total * total - in_phase * in_phase;
  double out_phase = square >= 0 ? std::sqrt(square) : std::nan("");
  double u = quotient(x->pr * out_phase, x->ao) * 1.2;
  double sine = quotient(u, x->eh);
  m.beta = sine >= -1 && sine <= 1 ? std::asin(sine) * 180 / pi : std::nan("");
  m.scale = quotient(640, 4 * x->ab + x->db + x->cs);
  m.scale2 = quotient(30, x->pw);
  m.posn_g = m.xp - x->eh;
  m.ej = x->eh + m.xq - m.xp;
  m.offset = 2 * x->ab + x->cs;
}

// J lies on the line from E through the die H, ej from E. alpha is the one-argument
// arctangent of (yp - yz) / (xp - xz); with P straight above or below Z it is +-90.
void movie(GearState& g, MovieScale& m, int run, const double* valtrav, double xg, int crank) {
  if (run == 1 && crank == 0) movie_setup(m);
  int entry = crank >= -360 && crank <= 360 ? std::abs(crank) : std::abs(crank % 360);
  Frame f{m,
          g,
          xg,
          g.posn_d[entry],
          valtrav[entry],
          std::atan(quotient(m.yp - g.yz, m.xp - g.xz)) * 180 / pi,
          g.xe + quotient((g.xh - g.xe) * m.ej, x->eh),
          g.ye - quotient((g.ye - g.yh) * m.ej, x->eh)};

  port_face();
  setcolor(red);
  setlinestyle(DASHED_LINE, 1, 1);
  guide_lines(f);
  setcolor(blue);
  setlinestyle(SOLID_LINE, 1, 1);
  gear(f);
  valve(f);

  delay(20);

  // The same lines once more in the background colour, all solid; the port face stays.
  setcolor(light_grey);
  moving_parts(f);
  setcolor(blue);
}
