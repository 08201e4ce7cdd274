/*
 * Checks params::set_up_gear both ways: a record that already holds ro must pass without a
 * question, and one with ro at zero makes it ask how ro should be computed. Each test scripts its
 * keys with use_keys, runs the setup on d_, then compares the ro left in d_ and the returned gear
 * state with known figures. One criteria table serves the console and the graphics test, so both
 * must reach the same numbers and differ only in where the text appears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/gear_state.h"
#include "params/gear_setup.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "support/hosts.h"

namespace {

constexpr double three_decimals = 0.0005;

class GearSetup : public ::testing::Test {
 protected:
  void use_keys(const std::string& script) {
    // The scope was made from the old host, so it has to end before the assignment below destroys
    // that host. This matters when a test calls use_keys in a loop.
    scope_.reset();
    host_ = std::make_unique<platform::HeadlessHost>(script);
    scope_.emplace(*host_);
  }

  data::locodata d_ = data::defaults();
  std::unique_ptr<platform::HeadlessHost> host_;
  std::optional<support::ScopedHost> scope_;  // declared after host_: unset before it goes
  gear::GearState g_;
};

TEST_F(GearSetup, SetWithItsRodAsksNothing) {
  use_keys("");
  testing::internal::CaptureStdout();
  g_ = params::set_up_gear(d_).state;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Exact equality, because a given ro must come through unchanged, while the derived b and wmid
  // are held to half a unit in the third decimal.
  EXPECT_EQ(d_.ro, 16.8454);
  EXPECT_NEAR(g_.b, 92.835, three_decimals);
  EXPECT_NEAR(g_.wmid, -0.031, three_decimals);
}

struct Criterion {
  const char* keys;
  double ro, b, zr;
  const char* swing_line;
};
// In the first script x is not an offered answer and is passed over, 1 chooses, and the carriage
// return is the any key. The second script has no stray key.
const Criterion criteria[] = {
    {"x1\r", 16.359, 93.453, 25.238, "front swing=    20.2     backswing=    20.2"},
    {"2\r", 16.270, 93.584, 25.314, "front swing=    20.3     backswing=    20.4"},
};

TEST_F(GearSetup, RoComputedOnTheConsoleBeforeGraphics) {
  for (const Criterion& k : criteria) {
    SCOPED_TRACE(k.keys);
    d_ = data::defaults();
    d_.ro = 0;
    use_keys(k.keys);
    testing::internal::CaptureStdout();
    g_ = params::set_up_gear(d_).state;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(d_.ro, k.ro, three_decimals);
    EXPECT_NEAR(g_.b, k.b, three_decimals);
    EXPECT_NEAR(g_.zr, k.zr, three_decimals);
    EXPECT_EQ(out, std::string("to equalise total swing of expansion link     1\n"
                               "to equalise swing at half stroke              2\n") +
                       k.swing_line + "\nany key to proceed\n");
    EXPECT_FALSE(host_->keys_left());
  }
}

// Rows of the lower panel (screen row 300 on) that carry any text.
bool row_has_text(int top) {
  for (int y = top; y < top + 8; ++y)
    for (int x = 0; x < platform::Framebuffer::width; ++x)
      if (platform::graphics_screen().colour_at(x, y) == 1) return true;
  return false;
}

TEST_F(GearSetup, RoAskedInTheLowerPanelWhenGraphicsIsOpen) {
  for (const Criterion& k : criteria) {
    SCOPED_TRACE(k.keys);
    d_ = data::defaults();
    d_.ro = 0;
    use_keys(k.keys);
    int driver = platform::DETECT, mode = 0;
    platform::initgraph(&driver, &mode, "");
    ASSERT_TRUE(platform::host().graphics_open());
    platform::setbkcolor(7);
    platform::setcolor(1);
    platform::setviewport(0, 300, 639, 479, 1);
    platform::moveto(0, 0);
    testing::internal::CaptureStdout();
    g_ = params::set_up_gear(d_).state;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(d_.ro, k.ro, three_decimals);
    EXPECT_NEAR(g_.b, k.b, three_decimals);
    EXPECT_NEAR(g_.zr, k.zr, three_decimals);
    for (int top : {300, 315, 330, 345}) EXPECT_TRUE(row_has_text(top)) << top;
    // Text is 8 rows high, so 292 to 299 is the strip just above the panel, and 360 is where a
    // fifth line at the 15-row spacing would begin.
    EXPECT_FALSE(row_has_text(292));
    EXPECT_FALSE(row_has_text(360));

    // the same texts drawn again in the background colour wipe every pixel
    platform::setcolor(7);
    platform::outtextxy(0, 0, "to equalise total swing of expansion link     1");
    platform::outtextxy(0, 15, "to equalise swing at half stroke              2");
    platform::outtextxy(0, 30, k.swing_line);
    platform::outtextxy(0, 45, "any key to proceed");
    for (int top : {300, 315, 330, 345}) EXPECT_FALSE(row_has_text(top)) << top;
    platform::closegraph();
  }
}

}  // namespace
