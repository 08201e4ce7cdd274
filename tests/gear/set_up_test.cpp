#include "gear/set_up.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/revolution.h"
#include "gear/revolution_swing.h"

namespace {

// The one call gives what the steps give one by one, to the last bit, with ro worked out
// by the criterion when the set leaves it 0.
TEST(SetUp, GivesTheFiguresOfTheStepsWithRoByEachCriterion) {
  for (std::optional<gear::RoCriterion> criterion :
       {std::optional<gear::RoCriterion>{}, std::optional{gear::RoCriterion::total},
        std::optional{gear::RoCriterion::half}}) {
    SCOPED_TRACE(criterion ? static_cast<int>(*criterion) : -1);
    data::locodata set = data::defaults();
    if (criterion) set.ro = 0;
    gear::GearSetUp gear = gear::set_up(set, criterion);
    ASSERT_TRUE(gear.assembles());
    EXPECT_FALSE(gear.stop);
    EXPECT_EQ(gear.ro_computed, criterion.has_value());

    data::locodata by_hand = data::defaults();
    if (criterion) by_hand.ro = gear::eccentric_rod_length(set, *criterion);
    gear::GearState g;
    gear::backset(by_hand, g);
    gear::incline(by_hand, g);
    EXPECT_EQ(gear.set.ro, by_hand.ro);
    EXPECT_EQ(gear.mean_valve, gear::mid_gear_mean(by_hand, g));
    EXPECT_EQ(gear.state.b, g.b);
    EXPECT_EQ(gear.state.zr, g.zr);
    EXPECT_EQ(gear.state.incl, g.incl);
    EXPECT_EQ(gear.state.wmid, g.wmid);
    EXPECT_EQ(gear.state.xt, g.xt);
    EXPECT_EQ(gear.state.valtrav, g.valtrav);
    gear::RevolutionSwing swing = gear::revolution_swing(by_hand, g.b);
    EXPECT_EQ(gear.swing.front, swing.front);
    EXPECT_EQ(gear.swing.back, swing.back);
  }
}

// A solver that gives up ends the setup at its step, with its kind and its own text; the
// fault names what could not be placed first.
TEST(SetUp, ASolverThatGivesUpStopsItsStep) {
  struct Case {
    const char* what;
    void (*spoil)(data::locodata&);
    gear::SetUpStep step;
    numerics::SolverFailure kind;
    const char* message;
    gear::FaultKind fault_kind;
    gear::Joint joint;
    std::optional<int> crank;
  } cases[] = {
      {"no rod length brackets the swing", [](data::locodata& d) { d.ro = 0, d.ao = 5; },
       gear::SetUpStep::ro, numerics::SolverFailure::not_bracketed,
       "Root must be bracketed for bisection in RTBIS", gear::FaultKind::root_search,
       gear::Joint::none, std::nullopt},
      {"valve spindle so high the union link cannot reach the lever",
       [](data::locodata& d) { d.yg = 16.5; }, gear::SetUpStep::mid_gear,
       numerics::SolverFailure::circles_apart, "set points too far apart in SEEKER\n",
       gear::FaultKind::circles_apart, gear::Joint::lever_foot_S, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    data::locodata set = data::defaults();
    k.spoil(set);
    gear::GearSetUp gear = gear::set_up(set, gear::RoCriterion::total);
    ASSERT_TRUE(gear.stop);
    EXPECT_EQ(gear.stop->step, k.step);
    EXPECT_EQ(gear.stop->kind, k.kind);
    EXPECT_EQ(gear.stop->message, k.message);
    EXPECT_STREQ(gear.stop->error().what(), k.message);
    ASSERT_TRUE(gear.fault);
    EXPECT_EQ(gear.fault->kind, k.fault_kind);
    EXPECT_EQ(gear.fault->joint, k.joint);
    EXPECT_EQ(gear.fault->crank, k.crank);
  }
}

// The link's swing is a figure of the gear, not a joint: a swing that cannot be worked out
// stops the setup after a mid-gear pass that assembled.
TEST(SetUp, TheSwingStopsAfterACompleteGear) {
  data::locodata set = data::defaults();
  set.pr = 7.6;
  gear::GearSetUp gear = gear::set_up(set, std::nullopt);
  ASSERT_TRUE(gear.stop);
  EXPECT_EQ(gear.stop->step, gear::SetUpStep::swing);
  EXPECT_TRUE(gear.assembles()) << gear::fault_text(*gear.fault);
}

}  // namespace
