/*
 * Draws lines, circles, arcs and text on the one shared screen and reads the pixels back. Many
 * tests compare two drawings that must agree: clipped with whole, forward with backward, arc with
 * circle. The Screen fixture resets drawing state and pixels before each of its tests, because
 * both are global and would carry over. Within a test, a picture needed later must be copied
 * before the next cleardevice. The last test works without the fixture and covers opening graphics
 * on a host with a display and on one without.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/pixel.h"
#include "support/hosts.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

// Copies the raw indices row by row, so two pictures can be compared after the screen has been
// cleared and drawn again.
Pixels indices() {
  const platform::Framebuffer& fb = platform::graphics_screen();
  Pixels out;
  out.reserve(platform::Framebuffer::width * platform::Framebuffer::height);
  for (int y = 0; y < platform::Framebuffer::height; ++y)
    for (int x = 0; x < platform::Framebuffer::width; ++x) out.push_back(fb.index_at(x, y));
  return out;
}

// Counts colours as shown: a pixel of index 0 counts as the current background colour, so the
// result for that colour includes untouched pixels.
int count_colour(int colour) {
  int n = 0;
  for (int y = 0; y < platform::Framebuffer::height; ++y)
    for (int x = 0; x < platform::Framebuffer::width; ++x)
      n += platform::graphics_screen().colour_at(x, y) == colour;
  return n;
}

// Goes by the index, so a background pixel stays unlit whatever setbkcolor chose.
bool lit(int x, int y) { return platform::graphics_screen().index_at(x, y) != 0; }

class Screen : public testing::Test {
 protected:
  void SetUp() override {
    platform::graphdefaults();
    platform::cleardevice();
  }
  platform::HeadlessHost host_{""};
  support::ScopedHost scope_{host_};
};

// Deterministic random lines, a good share of them reaching far off the screen.
struct Segment {
  int x1, y1, x2, y2;
};
std::vector<Segment> random_segments(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> near_x(-200, 840), near_y(-200, 680), far(-4000, 4000);
  std::vector<Segment> out;
  for (int i = 0; i < count; ++i) {
    // Every third line starts up to 4000 pixels out; the other end stays within 200 pixels of the
    // screen, so many of these lines still cross it.
    bool wide = i % 3 == 0;
    // Braces evaluate their elements from left to right, which keeps the order of the random draws
    // fixed; function arguments would not promise that.
    out.push_back(
        {wide ? far(rng) : near_x(rng), wide ? far(rng) : near_y(rng), near_x(rng), near_y(rng)});
  }
  out.push_back({300, 200, 300, 200});  // a point
  out.push_back({-5, 240, 700, 240});   // horizontal
  out.push_back({320, -5, 320, 500});   // vertical
  out.push_back({0, 0, 639, 479});
  return out;
}

// Lines whose rounding is closest to a tie right at a rectangle's edges: slopes of one
// half and two through its middle, and lines one pixel off level or plumb over an odd
// length across each edge.
std::vector<Segment> edge_cases(int left, int top, int right, int bottom) {
  std::vector<Segment> out;
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  // In the rectangle 250,200 - 390,280 the middle is 320,240, so slope 2,1 with n = 150 runs from
  // 20,90 to 620,390. The shift moves the line one column, so that a tie falls on both odd and
  // even columns.
  for (int shift = 0; shift < 2; ++shift)
    for (int n : {150, 151})
      for (auto [ux, uy] : {std::pair{2, 1}, {2, -1}, {1, 2}, {-1, 2}})
        out.push_back({cx + shift - ux * n, cy - uy * n, cx + shift + ux * n, cy + uy * n});
  // The span is 301 columns. For a line dropping one pixel, column cx lies 150/301 = 0.498 down
  // and the next one 151/301 = 0.502, just either side of the rounding point. Equal a and b would
  // be level and are left out.
  for (int edge : {top, bottom})
    for (int a : {-1, 0, 1})
      for (int b : {-1, 0, 1})
        if (a != b) out.push_back({cx - 150, edge + a, cx + 151, edge + b});
  for (int edge : {left, right})
    for (int a : {-1, 0, 1})
      for (int b : {-1, 0, 1})
        if (a != b) out.push_back({edge + a, cy - 150, edge + b, cy + 151});
  return out;
}

TEST_F(Screen, PositionsAreRelativeToTheViewportAndClippedToIt) {
  platform::setviewport(100, 300, 200, 350, 1);
  platform::setcolor(1);
  // On the screen this runs from x = 50 to 600 in row 310. Columns 100 and 200 are both lit, since
  // the viewport's edges belong to it.
  platform::line(-50, 10, 500, 10);
  for (int x = 0; x < platform::Framebuffer::width; ++x)
    EXPECT_EQ(lit(x, 310), x >= 100 && x <= 200) << x;
  platform::line(0, -20, 0, 100);
  for (int y = 0; y < platform::Framebuffer::height; ++y)
    EXPECT_EQ(lit(100, y), y >= 300 && y <= 350) << y;

  // With clipping off, the origin stays the viewport's corner but drawing reaches the screen.
  platform::cleardevice();
  platform::setviewport(100, 300, 200, 350, 0);
  // Starts at screen column 100 - 50 = 50, left of the viewport, and runs past the right edge of
  // the screen.
  platform::line(-50, 10, 1000, 10);
  for (int x = 0; x < platform::Framebuffer::width; ++x) EXPECT_EQ(lit(x, 310), x >= 50) << x;
}

TEST_F(Screen, ClippedLineSetsExactlyTheVisiblePixelsOfTheWholeLine) {
  // Besides two ordinary rectangles there is a strip two columns wide and a view of a single
  // pixel, where a clipped line has almost no length left.
  const std::array<std::array<int, 4>, 4> views = {
      {{0, 300, 639, 479}, {100, 50, 101, 400}, {250, 200, 390, 280}, {320, 240, 320, 240}}};
  // Dashes make the test stricter: if clipping moved the starting point without advancing the
  // pattern, the pixels inside would differ from the whole line's.
  for (int dashed = 0; dashed < 2; ++dashed) {
    platform::setlinestyle(dashed ? platform::DASHED_LINE : platform::SOLID_LINE, 1, 1);
    for (const auto& v : views) {
      std::vector<Segment> segments = random_segments(120, 7);
      for (const Segment& t : edge_cases(v[0], v[1], v[2], v[3])) segments.push_back(t);
      for (const Segment& s : segments) {
        // The reference needs the full screen back as viewport, or it would be placed and clipped
        // by the view of the previous round.
        platform::setviewport(0, 0, 639, 479, 1);
        platform::cleardevice();
        platform::line(s.x1, s.y1, s.x2, s.y2);
        // Both drawings go to the same screen, so the first is copied before it is cleared. The
        // copy lives on the heap because a whole framebuffer is large for the stack.
        const auto whole = std::make_unique<platform::Framebuffer>(platform::graphics_screen());
        platform::setviewport(v[0], v[1], v[2], v[3], 1);
        platform::cleardevice();
        // Subtracting the viewport's corner puts the line at the same screen position as before:
        // in the view at 250,200 a start of 20,90 is passed as -230,-110.
        platform::line(s.x1 - v[0], s.y1 - v[1], s.x2 - v[0], s.y2 - v[1]);
        const platform::Framebuffer& clipped = platform::graphics_screen();
        for (int y = 0; y < platform::Framebuffer::height; ++y)
          for (int x = 0; x < platform::Framebuffer::width; ++x) {
            bool inside = x >= v[0] && x <= v[2] && y >= v[1] && y <= v[3];
            if (clipped.index_at(x, y) == (inside ? whole->index_at(x, y) : 0)) continue;
            FAIL() << "line " << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2 << " in view "
                   << v[0] << "," << v[1] << " - " << v[2] << "," << v[3] << " differs at " << x
                   << "," << y << (dashed ? " dashed" : " solid");
          }
      }
    }
  }
}

// A tie must be rounded by its place on the screen, not by the direction of travel. Otherwise a
// line drawn again from its other end in the background colour would leave stray pixels.
TEST_F(Screen, BothDirectionsSetTheSamePixels) {
  for (const Segment& s : random_segments(150, 11)) {
    platform::cleardevice();
    platform::line(s.x1, s.y1, s.x2, s.y2);
    Pixels forward = indices();
    platform::cleardevice();
    platform::line(s.x2, s.y2, s.x1, s.y1);
    ASSERT_EQ(indices(), forward) << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
  }
}

TEST_F(Screen, DashesCountFromTheGivenStartAndCoverTheSolidLine) {
  platform::setlinestyle(platform::DASHED_LINE, 1, 1);
  platform::setcolor(4);
  platform::line(10, 10, 25, 10);  // drawn rightwards
  platform::line(25, 20, 10, 20);  // drawn leftwards
  platform::line(-3, 30, 20, 30);  // starting off the screen: the phase is the unclipped line's
  for (int i = 0; i <= 15; ++i) {
    // Five pixels on, three off: 0 to 4 are lit, 5 to 7 dark, 8 to 12 lit again. The third line
    // has already taken three steps when it reaches column 0, so there only columns 0 and 1 remain
    // of the first dash.
    bool on = i % 8 < 5;
    EXPECT_EQ(lit(10 + i, 10), on) << i;
    EXPECT_EQ(lit(25 - i, 20), on) << i;
    EXPECT_EQ(lit(i, 30), (i + 3) % 8 < 5) << i;
  }

  // The same lines solid in the background colour leave no trace of the dashes.
  platform::cleardevice();
  platform::setbkcolor(7);
  for (const Segment& s : random_segments(200, 3)) {
    platform::setlinestyle(platform::DASHED_LINE, 1, 1);
    platform::setcolor(4);
    platform::line(s.x1, s.y1, s.x2, s.y2);
    platform::setlinestyle(platform::SOLID_LINE, 1, 1);
    platform::setcolor(7);
    // Drawn from the other end on purpose, so the solid line has to cover the dashes whichever way
    // either was drawn.
    platform::line(s.x2, s.y2, s.x1, s.y1);
  }
  EXPECT_EQ(count_colour(4), 0);
}

TEST_F(Screen, RedrawingInTheBackgroundColourErasesEverything) {
  platform::setbkcolor(7);
  // lineto, linerel and outtext start at the current position. The moveto calls inside make both
  // runs take the same path, without which the second would not cover the first.
  auto draw = [] {
    for (const Segment& s : random_segments(100, 5)) platform::line(s.x1, s.y1, s.x2, s.y2);
    platform::moveto(50, 60);
    platform::lineto(300, 90);
    platform::linerel(-40, 200);
    platform::circle(320, 240, 150);
    platform::circle(600, 20, 90);
    platform::arc(200, 200, 30, 250, 77);
    platform::arc(400, 300, -60, 10, 33);
    platform::outtextxy(17, 33, "Valve travel 12.5 mm");
    platform::moveto(30, 400);
    platform::outtext("lead & cut-off");
  };
  platform::setcolor(1);
  draw();
  // Makes sure there was something to erase; the zero below would also hold for a drawing that set
  // nothing.
  ASSERT_GT(count_colour(1), 1000);
  platform::setcolor(platform::getbkcolor());
  draw();
  EXPECT_EQ(count_colour(1), 0);
  EXPECT_EQ(count_colour(7), platform::Framebuffer::width * platform::Framebuffer::height);
}

TEST_F(Screen, FarOffAndNaNEndpointsDrawTheVisiblePart) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // To (2^28, 2^28): the diagonal, exactly.
  platform::line(100, 100, platform::to_pixel(1e12), platform::to_pixel(inf));
  // A single wrong step anywhere on the diagonal fails here, so a far endpoint may not be cut back
  // to a nearby one with a slightly different slope.
  for (int x = 0; x < platform::Framebuffer::width; ++x)
    for (int y = 0; y < platform::Framebuffer::height; ++y)
      ASSERT_EQ(lit(x, y), x == y && x >= 100) << x << "," << y;

  // To (2^28, 2^27): half a pixel down per pixel across, rounded half up.
  platform::cleardevice();
  platform::line(0, 0, platform::pixel_limit, platform::pixel_limit / 2);
  // Column 1 lies at 0.5 and goes to row 1, column 2 at exactly 1, column 3 at 1.5 and goes to row
  // 2; (x + 1) / 2 gives the same.
  for (int x = 0; x < platform::Framebuffer::width; ++x)
    for (int y = 0; y < platform::Framebuffer::height; ++y)
      ASSERT_EQ(lit(x, y), y == (x + 1) / 2) << x << "," << y;

  // Both ends far off, crossing the screen steeply: x = 320 + round(y / 8) around row 0.
  platform::cleardevice();
  platform::line(320 - platform::pixel_limit / 8, -platform::pixel_limit,
                 320 + platform::pixel_limit / 8, platform::pixel_limit);
  for (int y = 0; y < platform::Framebuffer::height; ++y) {
    // This is floor(y / 8 + 1/2) in sixteenths: row 3 gives 14/16 and stays at 320, row 4 gives
    // 16/16 and moves to 321, so a tie goes to the right.
    int x = 320 + static_cast<int>(std::floor((2.0 * y + 8) / 16.0));
    ASSERT_TRUE(lit(x, y)) << y;
    ASSERT_FALSE(lit(x + 1, y) || lit(x - 1, y)) << y;
  }

  // NaN is taken as 0.
  platform::cleardevice();
  platform::line(platform::to_pixel(nan), platform::to_pixel(nan), 10, 0);
  for (int x = 0; x <= 12; ++x) EXPECT_EQ(lit(x, 0), x <= 10) << x;

  // Relative moves far off do not overflow the position.
  platform::moveto(platform::pixel_limit, -platform::pixel_limit);
  platform::moverel(platform::pixel_limit, -platform::pixel_limit);
  // The position already sits at the limit, and adding the largest int to it would not fit an int.
  // The sum has to be held at the limit instead of wrapping to the other side.
  platform::linerel(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
  EXPECT_EQ(platform::getx(), platform::pixel_limit);
  EXPECT_EQ(platform::gety(), -platform::pixel_limit);
}

TEST_F(Screen, CircleLiesOnItsRadiusAndHugeOnesAreClipped) {
  platform::setviewport(0, 0, 639, 479, 1);
  platform::circle(320, 240, 100);
  int count = 0;
  for (int y = 0; y < platform::Framebuffer::height; ++y)
    for (int x = 0; x < platform::Framebuffer::width; ++x)
      if (lit(x, y)) {
        ++count;
        // Half the diagonal of a pixel is 0.707, so a lit pixel may miss the true circle by no
        // more than that.
        EXPECT_NEAR(std::hypot(x - 320, y - 240), 100.0, 0.71) << x << "," << y;
      }
  EXPECT_GT(count, 560);  // about 2 pi r / sqrt 2 at the least
  for (auto [x, y] : {std::pair{420, 240}, {220, 240}, {320, 140}, {320, 340}})
    EXPECT_TRUE(lit(x, y)) << x << "," << y;

  // A circle of radius 2^27 whose top touches row 240 is a flat line across the screen.
  platform::cleardevice();
  // At 320 columns from the top such a circle has dropped only 320 * 320 / 2^28 = 0.0004 pixels,
  // so the whole row stays level. The square of the radius is 2^54, far beyond 32 bits.
  platform::circle(320, 240 + (1 << 27), 1 << 27);
  for (int x = 0; x < platform::Framebuffer::width; ++x) EXPECT_TRUE(lit(x, 240)) << x;
  EXPECT_EQ(count_colour(15), platform::Framebuffer::width);

  // A circle around the whole screen sets nothing on it.
  platform::cleardevice();
  // The corners are the farthest points of the screen, about 400 pixels from the centre, so the
  // outline lies wholly outside.
  platform::circle(320, 240, 2000);
  EXPECT_EQ(count_colour(15), 0);
}

// Angles are counter-clockwise with y up on the screen; a sweep may cross 0 degrees.
TEST_F(Screen, ArcsSweepCounterClockwiseAndAcrossZero) {
  const int cx = 320, cy = 240, r = 60;
  struct Case {
    int start, end;
    bool right, top, left, bottom;  // the circle's points at 0, 90, 180, 270 degrees
  };
  // Both ends belong to the arc: 0 to 90 lights the right and the top point. An end below the
  // start runs on through 0, so 200 to 100 passes 270, 0 and 90 and misses only 180.
  const Case cases[] = {
      {0, 90, true, true, false, false},    {90, 180, false, true, true, false},
      {315, 45, true, false, false, false}, {-45, 45, true, false, false, false},
      {200, 100, true, true, false, true},  {0, 360, true, true, true, true},
      {180, 360, true, false, true, true},
  };
  for (const Case& c : cases) {
    platform::cleardevice();
    platform::arc(cx, cy, c.start, c.end, r);
    EXPECT_EQ(lit(cx + r, cy), c.right) << c.start << ".." << c.end;
    EXPECT_EQ(lit(cx, cy - r), c.top) << c.start << ".." << c.end;
    EXPECT_EQ(lit(cx - r, cy), c.left) << c.start << ".." << c.end;
    EXPECT_EQ(lit(cx, cy + r), c.bottom) << c.start << ".." << c.end;
  }

  // A negative start is that angle plus 360; the full sweep is the circle.
  platform::cleardevice();
  platform::arc(cx, cy, -45, 45, r);
  Pixels negative = indices();
  platform::cleardevice();
  platform::arc(cx, cy, 315, 45, r);
  EXPECT_EQ(indices(), negative);
  platform::cleardevice();
  platform::arc(cx, cy, 0, 360, r);
  Pixels full = indices();
  platform::cleardevice();
  platform::circle(cx, cy, r);
  EXPECT_EQ(indices(), full);

  // Every pixel of 315..45 lies to the right, within 45 degrees of the horizontal.
  platform::cleardevice();
  platform::arc(cx, cy, 315, 45, r);
  for (int y = 0; y < platform::Framebuffer::height; ++y)
    for (int x = 0; x < platform::Framebuffer::width; ++x)
      if (lit(x, y)) {
        // Up to 45 degrees either side of the horizontal, the vertical distance cannot exceed the
        // horizontal one; the two are equal at the ends.
        EXPECT_TRUE(x - cx > 0 && std::abs(y - cy) <= x - cx) << x << "," << y;
      }
}

TEST_F(Screen, TextSitsByItsTopLeftCornerAndSetsOnlyGlyphPixels) {
  platform::setviewport(50, 100, 639, 479, 1);
  platform::setbkcolor(7);
  platform::setcolor(4);
  platform::outtextxy(10, 20, "AB");
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col) {
      // A glyph is eight bytes, one per row, with the leftmost pixel in the highest bit. Column 8
      // is therefore bit 7 of B's row.
      const std::uint8_t* glyph = platform::glyph_rows(col < 8 ? 'A' : 'B');
      bool bit = (glyph[row] >> (7 - col % 8)) & 1;
      EXPECT_EQ(platform::graphics_screen().colour_at(60 + col, 120 + row), bit ? 4 : 7)
          << col << "," << row;
    }
  int inside = 0;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col) inside += lit(60 + col, 120 + row);
  EXPECT_EQ(count_colour(4), inside);  // nothing outside the two cells

  // Drawing the string over itself changes nothing; over a filled block only glyph pixels change.
  Pixels once = indices();
  // Holds only if glyph pixels are set rather than toggled.
  platform::outtextxy(10, 20, "AB");
  EXPECT_EQ(indices(), once);
  // fill_rect takes screen positions, while the text below is placed from the viewport's corner:
  // 50 + 150 and 100 + 100 meet the block at 200,200. The dash has no pixel in its top row, so the
  // block shows through there.
  platform::graphics_screen().fill_rect(200, 200, 215, 207, 2);
  platform::outtextxy(150, 100, "--");
  EXPECT_EQ(platform::graphics_screen().colour_at(200, 200), 2);
  EXPECT_EQ(platform::graphics_screen().colour_at(200, 203), 4);
}

TEST_F(Screen, OuttextAdvancesEightPixelsPerCharacter) {
  platform::moveto(5, 7);
  platform::outtext("abc");
  // Three characters of eight pixels: 5 + 24 = 29. The four below add 32 and give 61.
  EXPECT_EQ(platform::getx(), 29);
  EXPECT_EQ(platform::gety(), 7);
  int before = count_colour(15);
  platform::outtext("\x01\x7f\x80\xff");  // not in the font: nothing drawn, the space still taken
  EXPECT_EQ(platform::getx(), 61);
  EXPECT_EQ(count_colour(15), before);
  platform::outtextxy(300, 300, "x");  // leaves the position alone
  EXPECT_EQ(platform::getx(), 61);
  platform::outtext("");
  EXPECT_EQ(platform::getx(), 61);
}

TEST_F(Screen, TextIsClippedPerPixelAtTheViewportEdge) {
  platform::setviewport(100, 100, 103, 200, 1);
  // Only the last four columns of the first H fall into the viewport; the second H starts at
  // column 104, just past its edge.
  platform::outtextxy(-4, 0, "HH");  // the cells span screen columns 96..111
  for (int y = 95; y < 110; ++y)
    for (int x = 90; x < 115; ++x)
      if (lit(x, y)) {
        EXPECT_TRUE(x >= 100 && x <= 103 && y >= 100 && y < 108) << x << "," << y;
      }
  EXPECT_TRUE(lit(100, 100));  // column 4 of the first H's right stroke
  EXPECT_TRUE(lit(100, 103));  // the crossbar
}

TEST_F(Screen, BackgroundColourRecoloursBackgroundPixelsAndClearingResets) {
  platform::setcolor(1);
  platform::line(0, 0, 639, 0);
  // Set after drawing: untouched pixels change colour at once, while the line keeps its own.
  platform::setbkcolor(7);
  EXPECT_EQ(platform::getbkcolor(), 7);
  EXPECT_EQ(platform::graphics_screen().colour_at(10, 10), 7);
  EXPECT_EQ(platform::graphics_screen().colour_at(10, 0), 1);

  platform::setviewport(0, 300, 639, 479, 1);
  platform::setcolor(2);
  platform::line(0, 0, 639, 179);
  platform::moveto(40, 40);
  // Clears the viewport alone and puts the position back to its corner, unlike cleardevice, which
  // wipes the screen.
  platform::clearviewport();
  EXPECT_EQ(platform::getx(), 0);
  EXPECT_EQ(platform::gety(), 0);
  EXPECT_EQ(count_colour(2), 0);
  EXPECT_EQ(count_colour(1), 640);  // above the viewport, untouched

  platform::graphdefaults();
  EXPECT_EQ(platform::getcolor(), 15);
  EXPECT_EQ(platform::getbkcolor(), 0);
  EXPECT_EQ(platform::getmaxx(), 639);
  EXPECT_EQ(platform::getmaxy(), 479);
  // With the old viewport still in force this line would land at row 300 + 479 and be clipped
  // away.
  platform::line(0, 479, 639, 479);  // whole screen again
  EXPECT_TRUE(lit(0, 479));
}

TEST(GraphicsStart, ResultsAndMessages) {
  {
    platform::HeadlessHost works("");
    support::ScopedHost scope(works);
    EXPECT_EQ(platform::registerbgidriver(platform::EGAVGA_driver), 0);
    // Leaves a coloured line and a colour other than the default, so that initgraph has something
    // to reset.
    platform::setcolor(3);
    platform::line(0, 0, 10, 10);
    int driver = platform::DETECT, mode = 0;
    platform::initgraph(&driver, &mode, "");
    EXPECT_EQ(platform::graphresult(), platform::grOk);
    EXPECT_TRUE(works.graphics_open());
    EXPECT_EQ(count_colour(3), 0);  // opened on a cleared screen
    EXPECT_EQ(platform::getcolor(), 15);
    platform::closegraph();
    EXPECT_FALSE(works.graphics_open());
  }

  support::NoDisplayHost broken("", "no display: DISPLAY is not set");
  support::ScopedHost scope(broken);
  int driver = platform::DETECT, mode = 0;
  platform::initgraph(&driver, &mode, "");
  EXPECT_EQ(platform::graphresult(), platform::grNotDetected);
  EXPECT_EQ(platform::graphresult(), platform::grOk);  // read once, then reset
  std::string message = platform::grapherrormsg(platform::grNotDetected);
  EXPECT_NE(message.find("no display: DISPLAY is not set"), std::string::npos) << message;
  // An unknown code such as -99 must still give a readable text.
  for (int code :
       std::array<int, 4>{platform::grOk, platform::grNoInitGraph, platform::grInvalidDriver, -99})
    EXPECT_GT(std::string(platform::grapherrormsg(code)).size(), 5u) << code;
  platform::closegraph();  // not open: nothing to do
}

}  // namespace
