/*
 * Draws the grid, the oval and the row of events on the graphics screen and reads the pixels back.
 * Lines and curves are checked by counting coloured pixels in rows and columns. Text is checked
 * against the same string drawn alone by text_alone, which then restores the screen, so it can be
 * called after the diagram is drawn. Expected positions are fractions of 639 and 479 cut to whole
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "diagrams/oval_diagram.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/pixel.h"
#include "support/hosts.h"

namespace {

constexpr int blue = 1;
constexpr int red = 4;
constexpr double pi = 3.141592653589793;

class Diagram : public testing::Test {
 protected:
  void SetUp() override {
    platform::cleardevice();
    platform::setbkcolor(7);
  }

  // `text` drawn alone at (x, y) in blue, as a screen to compare with.
  static std::unique_ptr<platform::Framebuffer> text_alone(int x, int y, const std::string& text) {
    // Keeps a copy of the screen, so a diagram already drawn survives the call. The drawing colour
    // is not put back but stays blue, so a check of getcolor has to come before the first call.
    platform::Framebuffer kept = platform::graphics_screen();
    platform::cleardevice();
    platform::setcolor(blue);
    platform::outtextxy(x, y, text.c_str());
    auto alone = std::make_unique<platform::Framebuffer>(platform::graphics_screen());
    platform::graphics_screen() = kept;
    return alone;
  }

  static void expect_same_rows(const platform::Framebuffer& want, int top, int bottom) {
    const platform::Framebuffer& got = platform::graphics_screen();
    int differing = 0;
    for (int py = top; py <= bottom; ++py)
      for (int px = 0; px < platform::Framebuffer::width; ++px)
        if (got.colour_at(px, py) != want.colour_at(px, py) && differing++ < 5)
          ADD_FAILURE() << "pixel (" << px << ", " << py << ") shows " << got.colour_at(px, py);
    EXPECT_EQ(differing, 0);
  }

  support::GraphicsScreen screen_;
};

int count_in_column(int px, int top, int bottom, int colour) {
  int n = 0;
  for (int py = top; py <= bottom; ++py)
    n += platform::graphics_screen().colour_at(px, py) == colour;
  return n;
}

int count_in_row(int py, int colour) {
  int n = 0;
  for (int px = 0; px < platform::Framebuffer::width; ++px)
    n += platform::graphics_screen().colour_at(px, py) == colour;
  return n;
}

TEST_F(Diagram, GridVerticalsHorizontalsAndHeader) {
  diagrams::grid(0.5, 0.5);  // lap = pw: the lap lines at trunc(479 * 0.4) and trunc(479 * 0.2)
  const std::set<int> horizontals = {47, 95, 143, 191, 239};
  std::set<int> rows;
  // The verticals put at most 11 red pixels into a row, so a count above 100 can only come from a
  // horizontal.
  for (int py = 0; py < platform::Framebuffer::height; ++py)
    if (count_in_row(py, red) > 100) rows.insert(py);
  EXPECT_EQ(rows, horizontals);

  // Eleven verticals, a whole 51 pixels apart: 63 + 10 * 51 = 573. The scan leaves out the rows of
  // the horizontals, whose red pixels would otherwise mark columns between the verticals.
  const std::set<int> verticals = {63, 114, 165, 216, 267, 318, 369, 420, 471, 522, 573};
  std::set<int> columns;
  for (int px = 0; px < platform::Framebuffer::width; ++px) {
    int reds = 0;
    for (int py = 0; py < platform::Framebuffer::height; ++py)
      if (!horizontals.count(py) && platform::graphics_screen().colour_at(px, py) == red) ++reds;
    if (reds > 0) columns.insert(px);
  }
  EXPECT_EQ(columns, verticals);
  for (int px : verticals) {
    EXPECT_EQ(count_in_column(px, 0, 46, red) + count_in_column(px, 240, 479, red), 0) << px;
    EXPECT_GT(count_in_column(px, 47, 239, red), 96) << "dashed, about half set: " << px;
  }
  // Horizontals run from 63 to 575, beyond the last vertical.
  EXPECT_EQ(platform::graphics_screen().colour_at(62, 143), 7);
  EXPECT_EQ(platform::graphics_screen().colour_at(576, 143), 7);
  EXPECT_EQ(platform::getcolor(), blue);

  auto header =
      text_alone(50, 300, "slide    front    front    front     back     back     back     max");
  platform::Framebuffer both = *header;
  auto second =
      text_alone(50, 315, "angle     lead     port      cut     lead     port      cut   diedisp");
  for (int py = 315; py < 323; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      both.set(px, py, second->index_at(px, py));
  expect_same_rows(both, 300, 330);
}

TEST_F(Diagram, LapLinesFollowTheFormulaToTheLastRounding) {
  // 0.2 * lap / (lap + pw) rounds differently from 0.2 * (lap / (lap + pw)) here, and the
  // difference crosses a pixel row.
  const double lap = 0.583, pw = 0.375;
  diagrams::grid(lap, pw);
  std::set<int> rows;
  for (int py = 0; py < platform::Framebuffer::height; ++py)
    if (count_in_row(py, red) > 100) rows.insert(py);
  // Without rounding the lower line lies at 143.7 + 58.3 = 202 exactly, so the last bit decides
  // between rows 201 and 202. The upper one, at 143.7 - 58.3 = 85.4, is in row 85 either way.
  int upper = platform::to_pixel(479 * (0.3 - 0.2 * lap / (lap + pw)));
  int lower = platform::to_pixel(479 * (0.3 + 0.2 * lap / (lap + pw)));
  EXPECT_EQ(lower, 201);  // 479 * 0.4217... = 201.99...
  EXPECT_EQ(rows, (std::set<int>{47, upper, 143, lower, 239}));
}

TEST_F(Diagram, GridWithoutLapPlusPortLeavesTheLapLinesOut) {
  // Here lap + pw, the divisor in the formula of the lap lines, is 0. The other three lines do not
  // depend on it.
  diagrams::grid(0, 0);
  std::set<int> rows;
  for (int py = 0; py < platform::Framebuffer::height; ++py)
    if (count_in_row(py, red) > 100) rows.insert(py);
  EXPECT_EQ(rows, (std::set<int>{47, 143, 239}));
}

TEST_F(Diagram, ScalesPutTheStrokeAndTravelOnTheBoxEdges) {
  EXPECT_DOUBLE_EQ(diagrams::xscale(-4.25, 4.25), 639 * 0.1);
  EXPECT_DOUBLE_EQ(diagrams::xscale(4.25, 4.25), 639 * 0.9);
  EXPECT_DOUBLE_EQ(diagrams::yscale(0, 0.68, 0.594), 479 * 0.3);
  // 1.274 is 0.68 + 0.594, lap plus port, and lies on the top edge: positive travel runs upwards,
  // towards smaller rows.
  EXPECT_DOUBLE_EQ(diagrams::yscale(1.274, 0.68, 0.594), 479 * 0.1);
  EXPECT_DOUBLE_EQ(diagrams::yscale(-0.68, 0.68, 0.594), 479 * (0.3 + 0.2 * 0.68 / 1.274));
}

// Piston -ab..ab and back; valve travel up to lap + pw at back dead centre.
struct Revolution {
  std::vector<double> p = std::vector<double>(361);
  std::vector<double> v = std::vector<double>(361);
};

// Entry i has the piston at -ab times the cosine of i degrees and the valve at reach times the
// sine of i / 2 degrees. The travel is therefore 0 at entry 0, reach at 180 and 0 again at 360,
// without going negative between.
Revolution sine_oval(double ab, double reach) {
  Revolution r;
  for (int i = 0; i <= 360; ++i) {
    r.p[i] = -ab * std::cos(i * pi / 180);
    r.v[i] = reach * std::sin(i * pi / 360);
  }
  return r;
}

TEST_F(Diagram, OvalEndsOnTheBoxEdgesAndClosesOnItself) {
  Revolution r = sine_oval(4.25, 1.274);
  diagrams::plot(r.p.data(), r.v.data(), 4.25, 0.68, 0.594);
  const platform::Framebuffer& s = platform::graphics_screen();
  EXPECT_EQ(s.colour_at(63, 143), blue);  // entries 0 and 360: -ab, travel 0
  EXPECT_EQ(s.colour_at(575, 47), blue);  // entry 180: +ab, lap + pw
  EXPECT_EQ(s.colour_at(62, 143), 7);
  EXPECT_EQ(count_in_column(576, 0, 479, blue), 0);
  EXPECT_EQ(count_in_row(46, blue), 0);
  EXPECT_EQ(count_in_row(144, blue), 0) << "the valve never goes below its mean";
}

TEST_F(Diagram, OvalNotDrawnForZeroScales) {
  Revolution r = sine_oval(4.25, 1.274);
  diagrams::plot(r.p.data(), r.v.data(), 0, 0.68, 0.594);
  auto note = text_alone(63, 260, "no oval: the crank radius ab is 0");
  expect_same_rows(*note, 0, 479);
}

TEST_F(Diagram, RowOfEventsUnderItsAngle) {
  Revolution r;
  for (int i = 0; i <= 360; ++i) r.p[i] = -4 + 8.0 * (i <= 180 ? i : 360 - i) / 180;
  // With a lap of 0.5 the front lead is 1.0 - 0.5 and the port 3.0 - 0.5. Entry 4 is exactly at
  // the lap, with the piston at -4 + 32 / 180 = -3.822, so the cut-off is 0.178 / 8, or 2.2
  // percent.
  double front[] = {1.0, 2.0, 3.0, 2.5, 0.5};
  for (int i = 0; i < 5; ++i) r.v[i] = front[i];
  r.v[180] = -1.0;
  r.v[181] = -0.75;
  r.v[182] = -0.25;
  platform::setcolor(blue);
  diagrams::summary(r.p.data(), r.v.data(), 1.5, 4, 0.5, 2);
  // Back cut-off: c = p[181] + 0.25 (p[182] - p[181]) / 0.5 = 3.9333, 100 - 99.2 = 0.8.
  auto want =
      text_alone(50, 350, "         0.500    2.500      2.2    0.500    0.500      0.8    1.500");
  expect_same_rows(*want, 0, 479);
}

}  // namespace
