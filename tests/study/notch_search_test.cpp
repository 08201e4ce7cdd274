#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/locodata.h"
#include "gear/gear.h"
#include "gear/gear_state.h"
#include "gear/revolution.h"
#include "gear/set_up.h"
#include "study/cutoff_notch.h"
#include "study/full_gear.h"
#include "study/notch_trial.h"
#include "study/study.h"

namespace {

data::locodata slide_valves() {
  data::locodata set = data::defaults();
  set.piston = -1;  // mid gear opens neither port: the first notch to admit steam is further out
  return set;
}

// A long lift arm and a high valve spindle: past about 40 degrees either way the gear can no
// longer be put together at every crank degree.
data::locodata stops_short() {
  data::locodata set = data::defaults();
  set.qt = 12;
  set.yg = 12.2;
  return set;
}

// The gear set up and put through its mid-gear pass, as the report does it.
struct SetGear {
  explicit SetGear(const data::locodata& d) : gear(gear::set_up(d, std::nullopt)), set(gear.set) {}
  study::NotchTrials trials() const { return study::NotchTrials(gear); }

  gear::GearSetUp gear;
  const data::locodata& set;
};

double report_mean_cutoff(const data::locodata& set, double angle) {
  study::Definition definition;
  definition.set = set;
  definition.angles = {angle};
  study::Results results = study::run(definition);
  const study::AngleReport& row = results.notches.at(0).events;
  return (row.front.cutoff.value() + row.back.cutoff.value()) / 2;
}

struct NamedSet {
  const char* name;
  data::locodata set;
};

const NamedSet sets[] = {{"built-in", data::defaults()},
                         {"slide valves", slide_valves()},
                         {"stops short", stops_short()}};

TEST(CutoffNotch, FindsTheAngleWhoseMeanCutoffIsTheTargetInTheNamedGear) {
  for (const NamedSet& s : sets) {
    SetGear gear(s.set);
    study::NotchTrials trials = gear.trials();
    study::FullGears full = study::full_gears(trials);
    for (double target : {15.0, 25.0, 40.0, -15.0, -25.0, -40.0}) {
      study::CutoffNotch notch = study::cutoff_notch(trials, full, target);
      ASSERT_TRUE(notch.found) << s.name << " " << target << ": " << notch.refusal;
      EXPECT_EQ(notch.angle > 0, target > 0) << s.name << " " << target;
      EXPECT_NEAR(report_mean_cutoff(s.set, notch.angle), std::fabs(target), 0.01)
          << s.name << " " << target << " at " << notch.angle;
    }
  }
}

// Each refusal states the mean cut-off the gear reaches at the end of its range it passes.
TEST(CutoffNotch, RefusesTargetsOutsideTheReachOfTheirGear) {
  for (const NamedSet& s : sets) {
    SetGear gear(s.set);
    study::NotchTrials trials = gear.trials();
    study::FullGears full = study::full_gears(trials);
    for (double target : {1.0, -1.0, 99.0, -99.0, 0.0}) {
      study::CutoffNotch notch = study::cutoff_notch(trials, full, target);
      EXPECT_FALSE(notch.found) << s.name << " " << target << " at " << notch.angle;
      const char* words = target == 0              ? "is no notch: forward gear reaches "
                          : std::fabs(target) > 50 ? "is beyond full gear "
                                                   : "is below the first notch that admits steam ";
      EXPECT_NE(notch.refusal.find(words), std::string::npos) << s.name << ": " << notch.refusal;
    }
  }
  SetGear gear(data::defaults());
  study::NotchTrials trials = gear.trials();
  study::FullGears full = study::full_gears(trials);
  EXPECT_EQ(study::cutoff_notch(trials, full, 85).refusal,
            "cut-off 85% is beyond full gear forward: 61.7% at 45\xC2\xB0");
}

TEST(FullGear, IsTheFurthestNotchWhenTheGearWorksThere) {
  SetGear gear(data::defaults());
  study::NotchTrials trials = gear.trials();
  study::FullGears full = study::full_gears(trials);
  ASSERT_TRUE(full.forward.found && full.backward.found);
  EXPECT_EQ(full.forward.angle, 45);
  EXPECT_EQ(full.backward.angle, -45);
  EXPECT_NEAR(full.forward.mean_cutoff, 61.7, 0.05);
  EXPECT_NEAR(full.forward.front_cutoff, 63.0, 0.05);
  EXPECT_NEAR(full.forward.back_cutoff, 60.4, 0.05);
  EXPECT_EQ(full.forward.mean_cutoff, (full.forward.front_cutoff + full.forward.back_cutoff) / 2);
}

// The last angle, in hundredths of a degree outwards from a degree inside the answer, before
// the first that cannot be put together or admits no steam.
double swept_edge(study::NotchTrials& trials, double answer) {
  int sign = answer < 0 ? -1 : 1;
  double edge = answer - sign * 1.0;
  for (int k = 0; k <= 200; ++k) {
    double angle = (std::fabs(answer) - 1.0 + k * 0.01) * sign;
    if (!trials.at(angle).admits()) break;
    edge = angle;
  }
  return edge;
}

TEST(FullGear, OfAGearThatStopsShortIsWhereAFineSweepStops) {
  SetGear gear(stops_short());
  study::NotchTrials trials = gear.trials();
  study::FullGears full = study::full_gears(trials);
  for (const study::FullGear* f : {&full.forward, &full.backward}) {
    ASSERT_TRUE(f->found) << f->why;
    EXPECT_LT(std::fabs(f->angle), 44);
    EXPECT_NEAR(f->angle, swept_edge(trials, f->angle), 0.01);
    EXPECT_NEAR(report_mean_cutoff(gear.set, f->angle), f->mean_cutoff, 1e-9);
  }
}

TEST(FullGear, IsMissingWhereTheValveNeverOpensAPort) {
  data::locodata set = data::defaults();
  set.lap = 5;  // 0.5 mistyped: more than the valve's travel either way
  SetGear gear(set);
  study::NotchTrials trials = gear.trials();
  study::FullGears full = study::full_gears(trials);
  EXPECT_FALSE(full.forward.found);
  EXPECT_EQ(full.forward.why, "the valve never opens either port in forward gear at 45\xC2\xB0");
  EXPECT_EQ(study::cutoff_notch(trials, full, -25).refusal,
            "cut-off -25% cannot be reached: the valve never opens either port in backward gear "
            "at -45\xC2\xB0");
}

}  // namespace
