/*
 * Checks the parameter screen pixel by pixel: params::picture draws the schematic above row 300
 * and params::table fills the panel below it. Tests draw, copy the screen with snapshot, and only
 * then draw the expected texts or lines for comparison. The copy has to come first, because the
 * expected image is drawn on the same live screen and wipes what was there. Viewport and colours
 * carry over from one call to the next, so they are reset before drawing at full-screen
 * coordinates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/locodata.h"
#include "gear/gear_state.h"
#include "params/params.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/hosts.h"
#include "support/screen_compare.h"

namespace {

struct Text {
  int x, y;
  std::string text;
};

class ParameterScreen : public testing::Test {
 protected:
  void SetUp() override { platform::cleardevice(); }

  static std::unique_ptr<platform::Framebuffer> snapshot() {
    return std::make_unique<platform::Framebuffer>(platform::graphics_screen());
  }

  // The given texts alone, in blue on light grey, relative to the panel from row 300.
  static std::unique_ptr<platform::Framebuffer> panel_with(const std::vector<Text>& texts) {
    platform::cleardevice();
    platform::graphdefaults();
    platform::setbkcolor(7);
    // Has to follow graphdefaults, which would put the viewport back to the full screen. From here
    // on, y 20 in a text means screen row 320.
    platform::setviewport(0, 300, platform::getmaxx(), platform::getmaxy(), 1);
    platform::setcolor(1);
    for (const Text& t : texts) platform::outtextxy(t.x, t.y, t.text.c_str());
    return snapshot();
  }

  support::GraphicsScreen screen_;
  data::locodata record_ = data::defaults();
};

TEST_F(ParameterScreen, SchematicLinesLabelsAndPrompt) {
  params::picture();
  auto drawn = snapshot();

  // Solid blue gear: joints at the ends and corners of the three polylines.
  for (auto [px, py] : {std::pair{465, 200},
                        {423, 248},
                        {115, 200},
                        {145, 218},
                        {65, 224},
                        {105, 80},
                        {348, 140},
                        {385, 110},
                        {295, 60},
                        {255, 140},
                        {437, 168}})
    EXPECT_EQ(drawn->colour_at(px, py), 1) << px << ", " << py;

  // Dashed red guide lines: broken, but present along their whole length.
  auto red_along = [&](int x0, int y0, int dx, int dy, int n) {
    int red = 0;
    for (int i = 0; i < n; ++i) red += drawn->colour_at(x0 + i * dx, y0 + i * dy) == 4;
    return red;
  };
  int stroke = red_along(160, 200, 1, 0, 240);  // line of stroke between D1 and B's rod
  // A solid line would count 240 and a missing one about 0, so a result strictly between 100 and
  // 240 is what a dashed line leaves.
  EXPECT_GT(stroke, 100);
  EXPECT_LT(stroke, 240);
  EXPECT_GT(red_along(465, 90, 0, 1, 100), 40);  // vertical through the axle, above A
  EXPECT_GT(red_along(455, 100, 1, 0, 10), 3);   // mark K
  EXPECT_GT(red_along(455, 110, 1, 0, 10), 3);   // mark F

  // Labels and the prompt: every glyph pixel in blue at its exact place.
  std::vector<Text> texts = {{470, 190, "a"},  {433, 248, "b"},
                             {145, 190, "d1"}, {65, 229, "s"},
                             {105, 105, "g"},  {265, 85, "p"},
                             {265, 130, "h"},  {470, 90, "k"},
                             {470, 115, "f"},  {50, 260, "RETURN to accept, else enter new value"}};
  // Only the glyph's own pixels are checked, so a gear line may cross the box of a label without
  // failing the test. For d1 at 145, 190 the box is x 145 to 160 and y 190 to 197, two cells of 8
  // by 8.
  for (const Text& t : texts) {
    platform::cleardevice();
    // picture leaves the lower panel as viewport; without this reset the label would be drawn 300
    // rows too low.
    platform::graphdefaults();
    platform::setcolor(1);
    platform::outtextxy(t.x, t.y, t.text.c_str());
    const platform::Framebuffer& alone = platform::graphics_screen();
    for (int py = t.y; py < t.y + 8; ++py)
      for (int px = t.x; px < t.x + 8 * static_cast<int>(t.text.size()); ++px)
        if (alone.index_at(px, py) == 1) {
          ASSERT_EQ(drawn->colour_at(px, py), 1) << t.text << " at " << px << ", " << py;
        }
  }

  // The prompt is the lowest thing drawn: rows 268 down are untouched background.
  for (int py = 268; py < platform::Framebuffer::height; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      ASSERT_EQ(drawn->index_at(px, py), 0) << px << ", " << py;
  EXPECT_EQ(drawn->background(), 7);
}

TEST_F(ParameterScreen, SchematicLeavesTheLowerPanelAsViewport) {
  params::picture();
  auto drawn = snapshot();
  EXPECT_EQ(platform::getcolor(), 1);
  EXPECT_EQ(platform::getbkcolor(), 7);
  // No viewport or colour is set here, so the checks below rest on what picture left behind. With
  // clipping off, the line at y -50 would land on screen row 250 and spoil the comparison of rows
  // 0 to 299.
  platform::clearviewport();
  platform::line(0, 0, 639, 0);      // panel row 0 is screen row 300, drawn solid
  platform::line(0, -50, 639, -50);  // above the panel: clipped
  support::expect_same_rows(platform::graphics_screen(), *drawn, 0, 299);
  for (int px = 0; px < platform::Framebuffer::width; ++px)
    ASSERT_EQ(platform::graphics_screen().colour_at(px, 300), 1);
}

struct SheetCase {
  const char* name;
  int piston;
  double b;
  const char* valves;
  const char* crank;
};

TEST_F(ParameterScreen, SheetLinesAtTheirPlaces) {
  // The sign of b picks the wording and its size is printed without the sign: -92.835 gives
  // "follows" and 92.835, while 93.0 gives "leads" and 93.000. Piston values 1 and 5 both read as
  // piston valves, -1 as slide valves.
  const SheetCase cases[] = {
      {"Dariziri_Zora", 1, -92.835, "piston valves",
       "return crank follows main crank by   92.835 degrees"},
      {"ABCDEFGHIJKLMNOPQRS", -1, 93.0, "slide valves",
       "return crank leads main crank by   93.000 degrees"},
      {"odd_type", 5, -90.5, "piston valves",
       "return crank follows main crank by   90.500 degrees"},
  };
  for (const SheetCase& k : cases) {
    SCOPED_TRACE(k.name);
    platform::graphdefaults();
    platform::cleardevice();
    params::picture();
    auto schematic = snapshot();

    // Something else on the sheet first: the next sheet must clear it away.
    gear::GearState g;
    g.incl = 123.456;
    params::table(record_, g);

    std::strcpy(record_.name, k.name);
    record_.piston = static_cast<std::int16_t>(k.piston);
    g.b = k.b;
    g.zr = 24.824;
    g.incl = -0.039;
    params::table(record_, g);
    auto drawn = snapshot();

    auto want = panel_with({
        {50, 20, k.name},
        {50, 35, "pk=  19.000  fa=  10.000  pr=   9.500  ao=  3.000  ro=  16.845"},
        {50, 50, "eh=  20.625  qf=   9.125  qt=   5.500  cs=   6.000  d1c=   0.000"},
        {50, 65, "es=  11.250  eg=   1.875  db=  34.000  ab=   4.250  lap=   0.680"},
        {50, 80, "ka=  10.000 dd1=   0.000"},
        {300, 80, "inclination of gear=  -0.039"},
        {50, 95, "height of valve above cylinder=   8.250"},
        {50, 110, "Centre of curvature of exp link to r=  24.824"},
        {400, 95, k.valves},
        {50, 125, k.crank},
        {50, 140, "port width=   0.594"},
    });
    // The two halves are compared with different images, because want holds nothing above row 300
    // and schematic has no sheet below it.
    support::expect_same_rows(*drawn, *want, 300, 479);
    support::expect_same_rows(*drawn, *schematic, 0, 299);
  }
}

}  // namespace
