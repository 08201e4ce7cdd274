/*
 * Checks that a revolution fed from a CrankTable gives the same results as one that solves each
 * crank itself. prepared sets up the gear, and uncached and cached then run one revolution each
 * from copies of the same state, recording figures, fault and error message in a Turn. The tests
 * compare the two Turns bit for bit, first for gears that turn freely and then for one that fails
 * on the way round.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "data/locodata.h"
#include "gear/crank_table.h"
#include "gear/gear.h"
#include "gear/revolution.h"
#include "gear/set_up.h"
#include "numerics/solvers.h"

namespace {

// What a revolution leaves behind for the report, or the solver's message.
struct Turn {
  gear::GearState g;
  double maxdie = 0;
  std::optional<std::string> failure;
  std::optional<gear::GearFault> fault;  // the first joint missed, or the solver that gave up
};

bool same_fault(const std::optional<gear::GearFault>& a, const std::optional<gear::GearFault>& b) {
  // Two absent faults are equal, but an absent and a present one are not. The members are read
  // only when both exist.
  if (!a || !b) return !a && !b;
  return a->kind == b->kind && a->joint == b->joint && a->crank == b->crank &&
         a->message == b->message;
}

struct Prepared {
  data::locodata d;
  gear::GearState g;
  double mean_valve = 0;
};

Prepared prepared(const data::locodata& d) {
  gear::GearSetUp gear = gear::set_up(d, gear::RoCriterion::half);
  // A stop in the swing step is let through, and the tests go on with the state reached so far.
  // For another stop there is nothing useful to compare, so it is thrown and fails the test.
  if (gear.stop && gear.stop->step != gear::SetUpStep::swing) throw gear.stop->error();
  // The set comes from the set-up and not from d, so that the table and both kinds of revolution
  // use the set that belongs to this state.
  return {gear.set, gear.state, gear.mean_valve};
}

Turn uncached(const Prepared& p, double w) {
  Turn t;
  // The revolution works on a copy, which leaves p unchanged for the next run. When it throws, t.g
  // still holds the cranks solved up to then, and the fault comes from the exception instead of
  // the return value.
  t.g = p.g;
  try {
    t.fault = gear::revolution(p.d, t.g, 1, w, p.mean_valve, &t.maxdie);
  } catch (const gear::JointError& e) {
    t.failure = e.what();
    t.fault = e.fault();
  }
  return t;
}

// Must stay the same as uncached except for the table argument, or a difference between the Turns
// would say nothing about the table.
Turn cached(const Prepared& p, const gear::CrankTable& table, double w) {
  Turn t;
  t.g = p.g;
  try {
    t.fault = gear::revolution(p.d, t.g, table, w, p.mean_valve, &t.maxdie);
  } catch (const gear::JointError& e) {
    t.failure = e.what();
    t.fault = e.fault();
  }
  return t;
}

// Bytes are compared because == would take 0.0 and -0.0 for equal and a NaN as different from
// itself.
bool same_bits(const gear::GearState& a, const gear::GearState& b) {
  return std::memcmp(a.posn_d.data(), b.posn_d.data(), sizeof a.posn_d) == 0 &&
         std::memcmp(a.valtrav.data(), b.valtrav.data(), sizeof a.valtrav) == 0;
}

TEST(CrankTable, RevolutionsFromTheTableAreTheSameToTheLastBit) {
  const struct {
    const char* what;
    void (*change)(data::locodata&);
  } sets[] = {
      {"piston valves", [](data::locodata&) {}},
      {"slide valves", [](data::locodata& d) { d.piston = -1; }},
      {"offset crosshead arm",
       [](data::locodata& d) {
         d.dd1 = 1.5;
         d.d1c = 2;
       }},
      {"computed ro", [](data::locodata& d) { d.ro = 0; }},
  };
  for (const auto& set : sets) {
    SCOPED_TRACE(set.what);
    data::locodata d = data::defaults();
    set.change(d);
    Prepared p = prepared(d);
    // One table serves all six lift arm angles below, so nothing it holds may depend on w.
    gear::CrankTable table(p.d, p.g, true, true);
    // 0.0 and -0.0 are both run, as a lost sign of zero would show up in the comparison of bits.
    for (double w : {25.0, 7.3, 0.0, -0.0, -12.5, -25.0}) {
      SCOPED_TRACE(w);
      Turn plain = uncached(p, w), shared = cached(p, table, w);
      ASSERT_FALSE(plain.failure) << *plain.failure;
      ASSERT_FALSE(shared.failure) << *shared.failure;
      EXPECT_TRUE(same_bits(plain.g, shared.g));
      EXPECT_EQ(std::memcmp(&plain.maxdie, &shared.maxdie, sizeof(double)), 0);
      EXPECT_FALSE(shared.fault);
    }
  }
}

// A link tail too short for the eccentric rod at some cranks: the table holds the failure
// and raises it when a revolution reaches that crank, with the message calculate gives.
TEST(CrankTable, AFailureIsRaisedAtTheCrankThatMeetsIt) {
  data::locodata d = data::defaults();
  d.pr = 5;
  Prepared p = prepared(d);
  gear::CrankTable table(p.d, p.g, true, true);
  for (double w : {25.0, -25.0}) {
    SCOPED_TRACE(w);
    Turn plain = uncached(p, w), shared = cached(p, table, w);
    // Without this check the next line would also pass when neither revolution failed, since two
    // empty optionals are equal.
    ASSERT_TRUE(plain.failure);
    EXPECT_EQ(shared.failure, plain.failure);
    ASSERT_TRUE(plain.fault);
    EXPECT_TRUE(same_fault(plain.fault, shared.fault));
    EXPECT_EQ(plain.fault->joint, gear::Joint::link_foot_R);
    EXPECT_EQ(plain.fault->kind, gear::FaultKind::circles_apart);
    EXPECT_TRUE(same_bits(plain.g, shared.g)) << "the same cranks solved before the failure";
  }
}

}  // namespace
