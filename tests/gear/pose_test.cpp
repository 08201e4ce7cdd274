#include "gear/pose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gear/set_up.h"

namespace {

// The slot's half angle of the built-in set, and none where the set gives none: a lap the
// lever alone outswings, a die that would have to leave the slot's radius, a zero divisor.
TEST(Pose, SlotHalfAngle) {
  struct Case {
    const char* what;
    double data::locodata::*field;
    double value;
    double half_angle;  // NaN: none
  } cases[] = {
      {"built-in set", &data::locodata::lap, 0.68, 12.351},
      {"lever outswings 2 lap", &data::locodata::lap, 0.1, NAN},
      {"die beyond eh", &data::locodata::eh, 2, NAN},
      {"no return crank", &data::locodata::ao, 0, NAN},
  };
  for (const Case& c : cases) {
    data::locodata set = data::defaults();
    set.*c.field = c.value;
    double beta = gear::slot_half_angle(set);
    if (std::isnan(c.half_angle))
      EXPECT_TRUE(std::isnan(beta)) << c.what << ": " << beta;
    else
      EXPECT_NEAR(beta, c.half_angle, 0.0005) << c.what;
  }
}

// J runs on from E through the die H, radius_rod_tail from E; Z to P is the slot's direction.
TEST(Pose, RadiusRodTailAndSlotDirection) {
  data::locodata set = data::defaults();
  set.qf = 7.5;  // the weighshaft further back: J beyond the die by pk - qf
  gear::GearSetUp gear = gear::set_up(set, std::nullopt);
  ASSERT_TRUE(gear.assembles());
  double maxdie;
  gear::calculate(set, gear.state, 1, 20, 0, &maxdie);
  double xg = gear::calculate(set, gear.state, 1, 20, 70, &maxdie);
  gear::GearPose p = gear::pose_of(set, gear.state, 20, 70, xg, gear.mean_valve);

  double tail = gear::radius_rod_tail(set);
  EXPECT_DOUBLE_EQ(tail, set.eh + set.pk - set.qf);
  EXPECT_NEAR(std::hypot(p.J.x - p.E.x, p.J.y - p.E.y), tail, 1e-12);
  double cross = (p.H.x - p.E.x) * (p.J.y - p.E.y) - (p.H.y - p.E.y) * (p.J.x - p.E.x);
  EXPECT_NEAR(cross, 0, 1e-9) << "J off the line E-H";
  EXPECT_GT((p.J.x - p.E.x) * (p.H.x - p.E.x), 0) << "J on the die's side of E";

  double alpha = gear::slot_direction(p.Z, p.P) * 3.141592653589793 / 180;
  EXPECT_NEAR(p.Z.x + set.eh * std::cos(alpha), p.P.x, 1e-9);
  EXPECT_NEAR(p.Z.y + set.eh * std::sin(alpha), p.P.y, 1e-9);
}

}  // namespace
