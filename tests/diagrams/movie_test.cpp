#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/locodata.h"
#include "diagrams/movie.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/pose.h"
#include "gear/set_up.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "support/hosts.h"
#include "support/screen_compare.h"

namespace {

constexpr int blue = 1;
constexpr int red = 4;
constexpr int grey = 7;
constexpr double pi = 3.141592653589793;

class Movie : public testing::Test {
 protected:
  void SetUp() override {
    platform::cleardevice();
    platform::setbkcolor(grey);
    platform::setcolor(blue);
    g_ = gear::set_up(record_, std::nullopt).state;
  }

  // Solves the gear at lift-arm angle w, draws the frame with valve travel v, keeps the
  // screen as it would be held, and wipes the frame.
  void frame(int run, double w, int crank, double v) {
    double maxdie;
    if (crank != 0) gear::calculate(record_, g_, run, w, 0, &maxdie);
    double xg = gear::calculate(record_, g_, run, w, crank, &maxdie);
    g_.valtrav[std::abs(crank)] = v;
    diagrams::MovieFrame drawn =
        diagrams::movie(record_, g_, scale_, run, g_.valtrav.data(), xg, crank);
    held_ = std::make_unique<platform::Framebuffer>(platform::graphics_screen());
    diagrams::wipe_frame(drawn);
  }

  const platform::Framebuffer& held() const { return *held_; }
  int at(int px, int py) const { return held().colour_at(px, py); }
  int run_of(int py, int from, int to, int colour) const {
    int n = 0;
    for (int px = from; px <= to; ++px) n += at(px, py) == colour;
    return n;
  }

  // The port face alone, drawn as the first thing of a frame.
  static std::unique_ptr<platform::Framebuffer> port_face_alone(bool piston) {
    auto s = std::make_unique<platform::Framebuffer>();
    s->set_background(grey);
    int left = piston ? 80 : 140, right = piston ? 560 : 500;
    int p1 = piston ? 170 : 230, p2 = piston ? 440 : 380;
    for (int px = left; px <= right; ++px)
      if ((px <= p1 || px >= p1 + 30) && (px <= p2 || px >= p2 + 30)) s->set(px, 403, blue);
    for (int wall : {p1, p1 + 30, p2, p2 + 30})
      for (int py = 403; py <= 420; ++py) s->set(wall, py, blue);
    return s;
  }

  data::locodata record_ = data::defaults();
  support::GraphicsScreen screen_;
  std::unique_ptr<platform::Framebuffer> held_;
  gear::GearState g_;
  diagrams::MovieScale scale_;
};

TEST_F(Movie, SetUpFiguresOfTheDefaultSet) {
  frame(1, 0, 0, 0);
  EXPECT_NEAR(scale_.scale, 11.2281, 0.00005);
  EXPECT_NEAR(scale_.scale2, 50.505, 0.0005);
  EXPECT_DOUBLE_EQ(scale_.offset, 14.5);
  EXPECT_DOUBLE_EQ(scale_.posn_g, -5.625);
  EXPECT_DOUBLE_EQ(gear::radius_rod_tail(record_), 30.5);
  EXPECT_NEAR(scale_.beta, 12.351, 0.0005);
}

TEST_F(Movie, FrameAtCrankZero) {
  frame(1, 15, 0, 0);
  EXPECT_EQ(screen_.host().delays(), 0) << "the run loop holds the frame, not the drawing";

  // Crosshead at column 115 with its circle; crank to the axle at 544 on the stroke line.
  EXPECT_EQ(at(117, 200), blue);
  EXPECT_EQ(at(115, 198), blue);
  EXPECT_EQ(at(544, 200), blue);
  EXPECT_GT(run_of(200, 545, 620, red), 30) << "stroke line beyond the axle";
  EXPECT_EQ(run_of(200, 621, 639, red), 0);

  // Valve line on row 107 from column 70, 58 pixels; trunnion mark on row 87 from 316.
  auto reds_between = [&](int py, int from, int to) { return run_of(py, from, to, red); };
  EXPECT_EQ(reds_between(107, 0, 69), 0);
  EXPECT_EQ(reds_between(107, 129, 639), 0);
  EXPECT_EQ(at(70, 107), red);
  EXPECT_GT(reds_between(107, 120, 128), 0);
  EXPECT_EQ(reds_between(87, 0, 315), 0);
  EXPECT_EQ(reds_between(87, 347, 639), 0);
  EXPECT_EQ(at(316, 87), red);

  // The link arc, radius 231 about Z, runs through the trunnion's direction from Z.
  int zx = static_cast<int>((g_.xz + scale_.offset) * scale_.scale);
  int zy = static_cast<int>(200 - g_.yz * scale_.scale);
  double alpha = std::atan((g_.yp - g_.yz) / (g_.xp - g_.xz));
  int on = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      on += at(zx + static_cast<int>(231 * std::cos(alpha)) + dx,
               zy - static_cast<int>(231 * std::sin(alpha)) + dy) == blue;
  EXPECT_GT(on, 0);

  // Piston valve at v = 0: heads 170-234 and 405-469 on rows 340-400, neck 360 and 380.
  EXPECT_EQ(run_of(340, 160, 480, blue), (234 - 170 + 1) + (469 - 405 + 1));
  EXPECT_EQ(at(170, 340), blue);
  EXPECT_EQ(at(469, 340), blue);
  EXPECT_EQ(run_of(360, 235, 404, blue), 404 - 235 + 1);
  EXPECT_EQ(run_of(370, 160, 480, blue), 2) << "only the heads' outer edges beside the neck";
  EXPECT_EQ(at(170, 400), blue);
  EXPECT_EQ(at(170, 339), grey);
}

TEST_F(Movie, CrossheadAtBackDeadCentre) {
  frame(1, 15, 0, 0);
  frame(1, 15, 180, 0);
  EXPECT_EQ(at(212, 200), blue);
  EXPECT_EQ(at(210, 198), blue);
}

TEST_F(Movie, WipeLeavesOnlyThePortFace) {
  for (int crank : {0, 2, 90}) frame(1, 15, crank, 0.3);
  EXPECT_EQ(support::differing_pixels(platform::graphics_screen(), *port_face_alone(true)), 0);
  EXPECT_GT(support::differing_pixels(held(), *port_face_alone(true)), 1000)
      << "the frame drew nothing";
}

TEST_F(Movie, ValveFollowsTheTravelAndTheValveType) {
  auto leftmost = [&](int py) {
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      if (at(px, py) == blue) return px;
    return -1;
  };
  // Piston valve: moves right with v; from 415 back by the truncated 171 and 64.
  frame(1, 0, 0, 0.2);
  EXPECT_EQ(leftmost(350), 180);

  // Slide valve: faces 3W + L from its centre at 320 - v s.
  record_.piston = -1;
  platform::cleardevice();
  frame(2, 0, 0, 0);
  EXPECT_EQ(leftmost(360), 195);
  EXPECT_EQ(run_of(350, 0, 639, blue),
            static_cast<int>((6 * 0.594 + 2 * 0.68) * scale_.scale2) + 1);
  frame(2, 0, 0, 0.2);
  EXPECT_EQ(leftmost(360), 185);
  EXPECT_EQ(support::differing_pixels(platform::graphics_screen(), *port_face_alone(false)), 0);
}

TEST_F(Movie, SetUpOnlyAtRunOneCrankZero) {
  frame(1, 0, 0, 0);
  diagrams::MovieScale first = scale_;
  record_.pw = 1.0;
  frame(2, 0, 0, 0);
  frame(1, 0, 2, 0);
  EXPECT_EQ(scale_.scale2, first.scale2);
  frame(1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(scale_.scale2, 30.0);
}

TEST_F(Movie, DataWithoutARealLinkArcOrValveScaleStillDrawAndWipe) {
  record_.lap = 0.1;  // 2 lap below ab eg / es: the link arc has no real half-angle
  frame(1, 0, 0, 0);
  EXPECT_TRUE(std::isnan(scale_.beta));
  EXPECT_EQ(support::differing_pixels(platform::graphics_screen(), *port_face_alone(true)), 0);

  record_.pw = 0;  // no valve scale: no valve
  frame(1, 0, 0, 0);
  EXPECT_EQ(run_of(340, 0, 639, blue), 0);
  EXPECT_EQ(support::differing_pixels(platform::graphics_screen(), *port_face_alone(true)), 0);
}

}  // namespace
