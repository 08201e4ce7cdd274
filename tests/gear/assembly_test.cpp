#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/locodata.h"
#include "gear/assembly.h"
#include "gear/gear.h"
#include "gear/revolution.h"

namespace {

data::locodata with(void (*change)(data::locodata&)) {
  data::locodata set = data::defaults();
  change(set);
  return set;
}

TEST(Assembly, TheDefaultSetAssemblesWithItsRodAndWithEitherComputedRod) {
  data::locodata set = data::defaults();
  EXPECT_TRUE(gear::check_assembly(set).assembles()) << gear::check_assembly(set).fault;
  set.ro = 0;
  EXPECT_TRUE(gear::check_assembly(set, 1).assembles()) << gear::check_assembly(set, 1).fault;
  EXPECT_TRUE(gear::check_assembly(set, 2).assembles()) << gear::check_assembly(set, 2).fault;
}

// Each fault names the joint or the dimension in the words the user sees.
TEST(Assembly, NamesWhatCannotBeReached) {
  struct Case {
    const char* what;
    data::locodata set;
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
    for (std::size_t start = 0, end; start < check.fault.size(); start = end + 1) {
      end = check.fault.find('\n', start);
      if (end == std::string::npos) end = check.fault.size();
      EXPECT_LE(end - start, 80u) << k.what << ": a line wider than the panel";
    }
  }
}

// A union link so long that its circle holds the lever's: seeker still returns finite
// joints, and the revolution finite valve travels, so only the circle check shows it.
TEST(Assembly, FindsTheMissThatGivesFiniteFigures) {
  data::locodata set = with([](data::locodata& s) { s.cs = 30; });
  gear::GearState plain;
  backset(set, plain);
  incline(set, plain);
  double maxdie = 0;
  revolution(set, plain, 1, 0, mid_gear_mean(set, plain), &maxdie);
  ASSERT_TRUE(std::isfinite(plain.valtrav[90]));

  gear::AssemblyCheck check = gear::check_assembly(set);
  EXPECT_EQ(
      check.fault,
      "at crank angle 0:\nthe union link cs cannot reach the foot S of the combination lever");
}

// The revolution check on its own: a setup and a mid gear that assemble, then lift-arm
// angles one by one, each revolution filled as the plain one is.
TEST(Assembly, ChecksOneRevolutionAtATimeAndFillsItLikeThePlainOne) {
  data::locodata set = data::defaults();
  gear::GearState g, plain;
  ASSERT_TRUE(checked_setup(set, g).assembles());
  double mean = 0, maxdie = 0, plain_maxdie = 0;
  ASSERT_TRUE(checked_mid_gear(set, g, &mean).assembles());
  EXPECT_EQ(mean, (backset(set, plain), incline(set, plain), mid_gear_mean(set, plain)));
  for (double w : {30.0, -45.0}) {
    ASSERT_TRUE(checked_revolution(set, g, 1, w, mean, &maxdie).assembles()) << w;
    revolution(set, plain, 1, w, mean, &plain_maxdie);
    EXPECT_EQ(g.valtrav, plain.valtrav) << w;
    EXPECT_EQ(g.posn_d, plain.posn_d) << w;
    EXPECT_EQ(maxdie, plain_maxdie) << w;
  }
}

}  // namespace
