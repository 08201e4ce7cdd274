#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/gear_state.h"
#include "gear/valve_design_formulas.h"
#include "params/valve_design_dialogue.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/program_stop.h"
#include "support/hosts.h"

namespace {

class ValveDesignDialogue : public testing::Test {
 protected:
  // Runs the design on the lower panel with these keys; false when the keys ran out.
  bool design(const std::string& keys) {
    scope_.reset();
    host_ = std::make_unique<platform::HeadlessHost>(keys);
    scope_.emplace(*host_);
    int driver = platform::DETECT, mode = 0;
    platform::initgraph(&driver, &mode, "");
    platform::setbkcolor(7);
    platform::setcolor(1);
    platform::setviewport(0, 300, platform::getmaxx(), platform::getmaxy(), 1);
    try {
      params::valve_design(record_, g_);
    } catch (const platform::ProgramStop&) {
      return false;
    }
    return true;
  }
  gear::ValveProposal expected(double W, double co, double lead, double eg) {
    gear::ValveRequirements r;
    r.W = W, r.co = co, r.lead = lead, r.eg = eg;
    gear::ValveDesignResult result = gear::propose_valve_gear(r, record_);
    EXPECT_FALSE(result.failed());
    return result.proposal;
  }

  std::unique_ptr<platform::HeadlessHost> host_;
  std::optional<support::ScopedHost> scope_;  // declared after host_: unset before it goes
  data::locodata record_ = data::defaults();
  gear::GearState g_;
};

TEST_F(ValveDesignDialogue, LeadIsKeptAndTheOtherAnswersStartAfresh) {
  data::locodata before = record_;
  ASSERT_TRUE(design("0.6875\\r70\\r0.0625\\r0\\r\\r"));
  EXPECT_NEAR(record_.lap, expected(0.6875, 70, 0.0625, 0).lap, 1e-12);
  EXPECT_EQ(g_.lead, 0.0625);
  EXPECT_EQ(record_.ro, before.ro);  // the caller clears ro

  // Enter alone everywhere: W back to ab / 8 and 75 %, the lead from the last design, and
  // the record's eg (now the computed one) kept as it stands.
  const double eg = record_.eg;
  gear::ValveProposal want = expected(record_.ab / 8, 75, 0.0625, eg);
  ASSERT_TRUE(design("\\r\\r\\r\\r\\r"));
  EXPECT_EQ(g_.lead, 0.0625);
  EXPECT_EQ(record_.eg, eg);
  EXPECT_NEAR(record_.lap, want.lap, 1e-12);
  EXPECT_NEAR(record_.d1c, want.d1c, 1e-12);
  // The panel is left clear for the caller.
  for (int py = 300; py < platform::Framebuffer::height; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      ASSERT_EQ(platform::graphics_screen().index_at(px, py), 0);
}

TEST_F(ValveDesignDialogue, RefusedRequirementsChangeNothingAndAreAskedAgain) {
  data::locodata before = record_;
  // Lead above the port opening: refused as soon as the lead is in, before eg and the
  // swing are asked; then the keys run out.
  EXPECT_FALSE(design("0.5\\r\\r0.6\\r"));
  EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0);

  // The same, then a key and the lead put right; the earlier answers come back as defaults.
  gear::ValveProposal want = expected(0.5, 75, 0.05, before.eg);
  ASSERT_TRUE(design("0.5\\r\\r0.6\\r \\r\\r0.05\\r\\r\\r"));
  EXPECT_NEAR(record_.lap, want.lap, 1e-12);
  EXPECT_NEAR(record_.ka, want.ka, 1e-12);
  EXPECT_EQ(g_.lead, 0.05);
  for (double v :
       {record_.lap, record_.es, record_.pr, record_.ao, record_.d1c, record_.cs, record_.ka})
    EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
