#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "data/locodata.h"
#include "gear/valve_design_formulas.h"

namespace {

gear::ValveRequirements requirements(double W, double co, double lead, double eg = 0,
                                     double be = 45) {
  gear::ValveRequirements r;
  r.W = W;
  r.co = co;
  r.lead = lead;
  r.eg = eg;
  r.be = be;
  return r;
}

TEST(ValveDesignFormulas, WorkedExample) {
  gear::ValveDesignResult result =
      gear::propose_valve_gear(requirements(0.6875, 75, 0.0625), data::defaults());
  ASSERT_FALSE(result.failed()) << result.refusal;
  EXPECT_NEAR(result.proposal.lap, 0.62450, 5e-6);
  EXPECT_NEAR(-result.proposal.B, 1.11776, 5e-6);
  EXPECT_DOUBLE_EQ(result.proposal.fa, result.proposal.ka);
}

// Simple harmonic valve motion v = (lap + lead) cos θ + (−B) sin θ must give back what
// was asked: the greatest opening W, the lead at dead centre, the port closing at cut-off.
TEST(ValveDesignFormulas, HarmonicMotionMeetsTheRequirements) {
  const data::locodata loco = data::defaults();
  struct Case {
    double W, co, lead;
  } cases[] = {
      {0.6875, 75, 0.0625}, {0.5, 60, 0}, {1.2, 85, 0.1}, {0.3, 20, -0.05}, {0.6, 100, 0.2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.W) + " " + std::to_string(k.co) + " " + std::to_string(k.lead));
    gear::ValveDesignResult result =
        gear::propose_valve_gear(requirements(k.W, k.co, k.lead), loco);
    ASSERT_FALSE(result.failed()) << result.refusal;
    const gear::ValveProposal& p = result.proposal;
    const double c = k.co / 100;
    EXPECT_NEAR(-p.A, p.lap + k.lead, 1e-12);
    EXPECT_NEAR(std::hypot(p.lap + k.lead, p.B), p.lap + k.W, 1e-12);
    const double cos_c = 1 - 2 * c, sin_c = std::sqrt(1 - cos_c * cos_c);
    EXPECT_NEAR((p.lap + k.lead) * cos_c - p.B * sin_c, p.lap, 1e-12);
  }
}

TEST(ValveDesignFormulas, NoLeadAndFullCutOff) {
  const data::locodata loco = data::defaults();
  const double W = 0.75, c = 0.7;
  gear::ValveDesignResult no_lead = gear::propose_valve_gear(requirements(W, 70, 0), loco);
  ASSERT_FALSE(no_lead.failed());
  EXPECT_NEAR(no_lead.proposal.lap, (1 + std::sqrt(1 - c)) * W / c - W, 1e-12);
  EXPECT_NEAR(-no_lead.proposal.B, W * (std::sqrt(1 / c - 1) + std::sqrt(1 / c)), 1e-12);

  gear::ValveDesignResult full = gear::propose_valve_gear(requirements(W, 100, 0.1), loco);
  ASSERT_FALSE(full.failed());
  EXPECT_NEAR(full.proposal.lap, -0.05, 1e-12);
}

TEST(ValveDesignFormulas, LeverArmsAndLinkProportions) {
  data::locodata loco = data::defaults();
  // eg 0: eg is computed at 25 degrees, so es : eg = ab : (lap + lead) puts es at ab / sin 25.
  gear::ValveDesignResult computed =
      gear::propose_valve_gear(requirements(0.6875, 75, 0.0625, 0), loco);
  ASSERT_FALSE(computed.failed());
  const double lap_lead = computed.proposal.lap + 0.0625;
  EXPECT_NEAR(computed.proposal.eg, lap_lead / std::sin(25 * 3.141592653589793 / 180), 1e-12);
  EXPECT_NEAR(computed.proposal.es / computed.proposal.eg, loco.ab / lap_lead, 1e-12);
  // The return crank is the link foot radius seen under half the swing.
  EXPECT_NEAR(computed.proposal.ao / computed.proposal.pr, std::sin(22.5 * 3.141592653589793 / 180),
              1e-12);

  // A non-zero eg is kept as entered; es follows from it.
  gear::ValveDesignResult kept =
      gear::propose_valve_gear(requirements(0.6875, 75, 0.0625, 1.875), loco);
  ASSERT_FALSE(kept.failed());
  EXPECT_EQ(kept.proposal.eg, 1.875);
  EXPECT_NEAR(kept.proposal.es, 1.875 * loco.ab / lap_lead, 1e-12);

  // d1c comes from the trunnion height held before the design, cs does not depend on it,
  // and the new ka depends only on the lever.
  data::locodata higher = loco;
  higher.ka = loco.ka + 10;
  gear::ValveDesignResult raised =
      gear::propose_valve_gear(requirements(0.6875, 75, 0.0625, 1.875), higher);
  ASSERT_FALSE(raised.failed());
  EXPECT_NEAR(raised.proposal.d1c, kept.proposal.d1c - 10, 1e-12);
  EXPECT_NEAR(raised.proposal.cs, kept.proposal.cs, 1e-12);
  EXPECT_EQ(raised.proposal.ka, kept.proposal.ka);

  // Slide valves put the trunnion below the valve spindle line by as much as piston valves
  // put it above.
  data::locodata slide = loco;
  slide.piston = -1;
  gear::ValveDesignResult below =
      gear::propose_valve_gear(requirements(0.6875, 75, 0.0625, 1.875), slide);
  ASSERT_FALSE(below.failed());
  EXPECT_NEAR(below.proposal.ka - loco.yg, -(kept.proposal.ka - loco.yg), 1e-12);
}

TEST(ValveDesignFormulas, RequirementsOutsideTheFormulasAreRefused) {
  const data::locodata loco = data::defaults();
  const double inf = INFINITY;
  struct Case {
    gear::ValveRequirements r;
    const char* names;  // a word the refusal must contain
  } cases[] = {
      {requirements(0, 75, 0), "port opening"},
      {requirements(-0.5, 75, 0), "port opening"},
      {requirements(0.6, 0, 0), "cut-off"},
      {requirements(0.6, 101, 0), "cut-off"},
      {requirements(0.6, -20, 0), "cut-off"},
      {requirements(0.6, 75, 0.7), "lead"},
      {requirements(0.6, 100, 0), "lap + lead"},
      {requirements(0.6, 75, 0.05, 0.3), "eg"},
      {requirements(0.6, 75, 0.05, 0, 0), "swing"},
      {requirements(0.6, 75, 0.05, 0, 360), "swing"},
      {requirements(0.6, 75, 0.05, 0, -720), "swing"},
      {requirements(inf, 75, 0), "numbers"},
      {requirements(0.6, 75, 0, NAN), "numbers"},
      {requirements(1e308, 75, 0), "finite"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.names);
    gear::ValveDesignResult result = gear::propose_valve_gear(k.r, loco);
    ASSERT_TRUE(result.failed());
    EXPECT_NE(std::string(result.refusal).find(k.names), std::string::npos) << result.refusal;
  }
}

TEST(ValveDesignFormulas, AppliedProposalLeavesRoAlone) {
  data::locodata loco = data::defaults();
  gear::ValveDesignResult result = gear::propose_valve_gear(requirements(0.6875, 75, 0.0625), loco);
  ASSERT_FALSE(result.failed());
  gear::apply_valve_proposal(result.proposal, loco);
  EXPECT_EQ(loco.lap, result.proposal.lap);
  EXPECT_EQ(loco.cs, result.proposal.cs);
  EXPECT_EQ(loco.ka, result.proposal.ka);
  EXPECT_EQ(loco.ro, 16.8454);
}

}  // namespace
