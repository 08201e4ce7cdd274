/*
 * Checks how a set of dimensions is judged fit to assemble, and how a joint that cannot be reached
 * is reported. check_assembly gives the answer as text for the user, while set_up and revolution
 * give a structured fault with kind, joint and crank. The tests change one or a few dimensions of
 * the default set and look for the matching fault. The last one shows that a sound set has none
 * and that set_up gives the same figures as its steps called one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/assembly.h"
#include "gear/gear.h"
#include "gear/revolution.h"
#include "gear/set_up.h"

namespace {

// Works on a fresh copy of the defaults, so the cases cannot affect each other. The parameter is a
// plain function pointer, which only a lambda without captures converts to.
data::locodata with(void (*change)(data::locodata&)) {
  data::locodata set = data::defaults();
  change(set);
  return set;
}

TEST(Assembly, TheDefaultSetAssemblesWithItsRodAndWithEitherComputedRod) {
  data::locodata set = data::defaults();
  EXPECT_TRUE(gear::check_assembly(set).assembles()) << gear::check_assembly(set).fault;
  // A rod length of 0 asks for ro to be computed, and the criterion chooses how. Both ways must
  // end in a gear that assembles.
  set.ro = 0;
  for (gear::RoCriterion criterion : {gear::RoCriterion::total, gear::RoCriterion::half})
    EXPECT_TRUE(gear::check_assembly(set, criterion).assembles())
        << gear::check_assembly(set, criterion).fault;
}

// Each fault names the joint or the dimension in the words the user sees.
TEST(Assembly, NamesWhatCannotBeReached) {
  struct Case {
    const char* what;
    data::locodata set;
    // Only a part of the message, looked for with find, because a fault met at a certain crank has
    // a line with the angle in front of it.
    const char* fault;
  } cases[] = {
      {"es shorter than ab", with([](data::locodata& s) { s.es = 3; }),
       "the combination lever es must be longer than the crank ab"},
      {"rod shorter than the return crank", with([](data::locodata& s) { s.ro = 2; }),
       "the eccentric rod ro must be longer than the return crank ao"},
      {"connecting rod shorter than the crank", with([](data::locodata& s) { s.db = 4; }),
       "the connecting rod db must be longer than the crank ab"},
      {"lever arm eg as long as es", with([](data::locodata& s) { s.eg = 11.25; }),
       "the combination lever es must be longer than its arm eg"},
      {"no return crank", with([](data::locodata& s) { s.ao = 0; }),
       "the return crank ao is 0.000: it must be longer than 0"},
      {"trunnion too high for the radius rod", with([](data::locodata& s) { s.ka = 40; }),
       "the radius rod eh cannot reach from the pin E to the trunnion P"},
      {"lift arm too short for the radius rod's line",
       with([](data::locodata& s) { s.qt = 0.1, s.fa = 15; }),
       "the lift arm qt cannot reach the line of the radius rod (T)"},
      {"a NaN dimension", with([](data::locodata& s) { s.pk = NAN; }),
       "a dimension of the set is not a finite number"},
      {"rod too short to reach the link", with([](data::locodata& s) { s.ro = 5; }),
       "the eccentric rod ro cannot reach the link foot R at mid position"},
      {"no rod length balances the swing",
       with([](data::locodata& s) { s.ro = 0, s.pr = 17.791, s.ao = 6.80831; }),
       "no eccentric rod length ro balances the link's swing"},
  };
  for (const Case& k : cases) {
    gear::AssemblyCheck check = gear::check_assembly(k.set);
    EXPECT_FALSE(check.assembles()) << k.what;
    EXPECT_NE(check.fault.find(k.fault), std::string::npos) << k.what << ": " << check.fault;
    // Measures each line of the message. With a break at 60 in a text of 130, the first pass
    // measures 60, the second starts at 61 and measures 69, and start then becomes 131, which ends
    // the loop. The last line has no break, so its end is set to the size; left at npos, end + 1
    // would wrap round to 0 and the loop would never finish.
    for (std::size_t start = 0, end; start < check.fault.size(); start = end + 1) {
      end = check.fault.find('\n', start);
      if (end == std::string::npos) end = check.fault.size();
      EXPECT_LE(end - start, 80u) << k.what << ": a line wider than the panel";
    }
  }
}

// A union link so long that its circle holds the lever's: seeker still returns finite
// joints, and the revolution finite valve travels; the same pass tells the miss.
TEST(Assembly, TheRevolutionThatGivesFiniteFiguresTellsTheMiss) {
  data::locodata set = with([](data::locodata& s) { s.cs = 30; });
  gear::GearSetUp gear = gear::set_up(set, std::nullopt);
  // The fault is dereferenced below, so the test has to stop here when there is none.
  ASSERT_TRUE(gear.fault);
  EXPECT_EQ(gear.fault->kind, gear::FaultKind::circles_miss);
  EXPECT_EQ(gear.fault->joint, gear::Joint::lever_foot_S);
  EXPECT_EQ(gear.fault->crank, 0);

  // revolution writes into the state it is given, so it gets a copy and the set-up keeps its own.
  gear::GearState g = gear.state;
  double maxdie = 0;
  std::optional<gear::GearFault> fault =
      gear::revolution(gear.set, g, 1, 0, gear.mean_valve, &maxdie);
  // The travel being finite is part of the point: looking for NaN in the results would not reveal
  // this miss, only the returned fault does.
  ASSERT_TRUE(std::isfinite(g.valtrav[90]));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->joint, gear::Joint::lever_foot_S);
  EXPECT_EQ(
      gear::check_assembly(set).fault,
      "at crank angle 0:\nthe union link cs cannot reach the foot S of the combination lever");
}

// A gear that assembles gives no fault at any lift-arm angle, and its revolutions are those
// of a gear set up step by step.
TEST(Assembly, AGearThatAssemblesHasNoFaultAndTheFiguresOfTheSteps) {
  data::locodata set = data::defaults();
  gear::GearSetUp gear = gear::set_up(set, std::nullopt);
  ASSERT_TRUE(gear.assembles());
  // The steps fill plain in this order, and mid_gear_mean then works on the state they leave.
  gear::GearState plain;
  gear::backset(set, plain);
  gear::incline(set, plain);
  EXPECT_EQ(gear.mean_valve, gear::mid_gear_mean(set, plain));
  for (double w : {30.0, -45.0}) {
    // g starts afresh from the set-up for each angle, while plain goes on from the revolution
    // before. Equal figures at -45 therefore also show that the earlier turn leaves nothing behind
    // that changes them.
    gear::GearState g = gear.state;
    double maxdie = 0, plain_maxdie = 0;
    EXPECT_FALSE(gear::revolution(set, g, 1, w, gear.mean_valve, &maxdie)) << w;
    gear::revolution(set, plain, 1, w, gear.mean_valve, &plain_maxdie);
    // Compared with plain equality and no tolerance, since both ways must do the same arithmetic.
    EXPECT_EQ(g.valtrav, plain.valtrav) << w;
    EXPECT_EQ(g.posn_d, plain.posn_d) << w;
    EXPECT_EQ(maxdie, plain_maxdie) << w;
    EXPECT_FALSE(gear::revolution_fault(gear, w)) << w;
  }
}

}  // namespace
