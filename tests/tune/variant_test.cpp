// Judging variants: a gear that cannot be had is a large finite penalty with every limit
// broken, never a NaN and never an exception.
#include <gtest/gtest.h>

#include <cmath>

#include "tune/variant.h"

namespace {

tune::TuneProblem default_problem() {
  tune::TuneProblem problem;
  problem.start = data::defaults();
  problem.definition.angles = {25, -15};
  problem.limits.cutoff_target = {30.0, std::nullopt};
  return problem;
}

}  // namespace

TEST(Variant, GearsThatCannotBeHadArePenalisedNotThrown) {
  struct Case {
    const char* what;
    double data::locodata::*field;
    double value;
    const char* fault;
  } cases[] = {
      {"lever shorter than the crank: the valve never settles", &data::locodata::ab, 12, "RTSEC"},
      {"eccentric rod shorter than the return crank: no mid position", &data::locodata::ro, 2,
       "RTSEC"},
      {"link tail too short to reach the eccentric rod", &data::locodata::pr, 0.5, "SEEKER"},
      {"lap 0: the valve never closes the port", &data::locodata::lap, 0, "no front cut-off"},
      // The report's figures come out finite here: only the check of the circles shows
      // that the eccentric rod's circle lies inside the link tail's.
      {"link tail so long the rod cannot reach the foot", &data::locodata::pr, 40,
       "the eccentric rod ro cannot reach the link foot R"},
      // Only a few degrees past dead centre, in the notches' own pass.
      {"eccentric rod so long it overreaches the foot", &data::locodata::ro, 30.7319,
       "at lift-arm angle 25 at crank angle 3: the eccentric rod ro cannot reach the link foot R"},
  };
  tune::TuneProblem problem = default_problem();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    data::locodata set = problem.start;
    set.*k.field = k.value;
    tune::Evaluation evaluation;
    ASSERT_NO_THROW(evaluation = tune::evaluate(problem, set));
    EXPECT_FALSE(evaluation.feasible);
    EXPECT_NE(evaluation.fault.find(k.fault), std::string::npos) << evaluation.fault;
    EXPECT_EQ(evaluation.objective, tune::infeasible_objective);
    ASSERT_EQ(evaluation.excess.size(), 4u);  // two swings, two sides of the held cut-off
    for (double excess : evaluation.excess) EXPECT_EQ(excess, tune::infeasible_excess);
  }
}

TEST(Variant, DefaultSetJudgedByItsOwnFigures) {
  tune::TuneProblem problem = default_problem();
  tune::Evaluation evaluation = tune::evaluate(problem, problem.start);
  ASSERT_TRUE(evaluation.feasible) << evaluation.fault;
  const study::AngleReport& notch = evaluation.report.notches[0].events;
  double cut = *notch.front.cutoff - *notch.back.cutoff;
  double lead = (*notch.front.lead - *notch.back.lead) / 0.68 * 100;
  const study::AngleReport& back_gear = evaluation.report.notches[1].events;
  cut = cut * cut + std::pow(*back_gear.front.cutoff - *back_gear.back.cutoff, 2);
  lead = lead * lead + std::pow((*back_gear.front.lead - *back_gear.back.lead) / 0.68 * 100, 2);
  EXPECT_DOUBLE_EQ(evaluation.objective, cut + lead);
  // The 25 degree notch cuts off near 39.5 % on the mean, far from the 30 % asked for.
  EXPECT_NEAR(evaluation.excess[2], tune::mean_cutoff(notch) - 30 - 0.5, 1e-12);
  EXPECT_GT(evaluation.excess[2], 8);
  EXPECT_FALSE(evaluation.acceptable());
}

// Each notch's terms count by its gear's weight; nearness is the squared changes of the
// varied dimensions in percent of the start, apart from the balance.
TEST(Variant, GearWeightsScaleTheirNotchesAndNearnessCountsApart) {
  tune::TuneProblem problem = default_problem();
  problem.limits.cutoff_target = {std::nullopt, std::nullopt};
  tune::Evaluation even = tune::evaluate(problem, problem.start);
  ASSERT_TRUE(even.feasible) << even.fault;
  const study::AngleReport& forward = even.report.notches[0].events;
  double forward_cut = std::pow(*forward.front.cutoff - *forward.back.cutoff, 2);

  problem.weights.forward = 2;
  problem.weights.backward = 0;
  problem.weights.lead = 0;
  tune::Evaluation weighted = tune::evaluate(problem, problem.start);
  EXPECT_DOUBLE_EQ(weighted.balance, 2 * forward_cut);
  EXPECT_EQ(weighted.nearness, 0);

  problem.weights.near = 0.5;
  problem.varied = {{"ao", &data::locodata::ao, {2.7, 3.3}}, {"pr", &data::locodata::pr, {9, 10}}};
  data::locodata moved = problem.start;
  moved.ao = 3.3;   // +10 %
  moved.pr = 9.31;  // -2 %
  tune::Evaluation near = tune::evaluate(problem, moved);
  ASSERT_TRUE(near.feasible) << near.fault;
  EXPECT_NEAR(near.nearness, 0.5 * (100 + 4), 1e-9);
  EXPECT_DOUBLE_EQ(near.objective, near.balance + near.nearness);
}
