// The study engine: every way of running it gives the same notches in the order asked, and
// what it keeps of a notch is the gear that gave its events.
#include "study/study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "study/gear_pose.h"

namespace {

study::Definition mixed_notches(unsigned jobs) {
  study::Definition definition;
  definition.angles = {15, -15, 0, 30, -7.5, 45, -45, 2.25, 15};
  definition.jobs = jobs;
  definition.keep.revolutions = true;
  return definition;
}

bool same_bits(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}

void expect_same_events(const study::StrokeEvents& a, const study::StrokeEvents& b) {
  EXPECT_TRUE(same_bits(a.lead, b.lead));
  EXPECT_TRUE(same_bits(a.port, b.port));
  EXPECT_TRUE(same_bits(a.cutoff, b.cutoff));
  EXPECT_TRUE(same_bits(a.release, b.release));
  EXPECT_TRUE(same_bits(a.compression, b.compression));
}

}  // namespace

// One thread, a few, and more threads than notches: the same figures to the last bit, and
// a lone notch (solved without the shared crank table) as it is among many.
TEST(Study, ThreadsAndTheCrankTableChangeNoFigure) {
  study::Results alone = study::run(mixed_notches(1));
  ASSERT_EQ(alone.notches.size(), 9u);
  for (unsigned jobs : {2u, 3u, 16u}) {
    SCOPED_TRACE(jobs);
    study::Results side_by_side = study::run(mixed_notches(jobs));
    ASSERT_EQ(side_by_side.notches.size(), alone.notches.size());
    for (std::size_t i = 0; i < alone.notches.size(); ++i) {
      const study::Notch& a = alone.notches[i];
      const study::Notch& b = side_by_side.notches[i];
      EXPECT_EQ(a.events.angle, mixed_notches(1).angles[i]);
      EXPECT_EQ(b.events.angle, a.events.angle);
      EXPECT_EQ(std::memcmp(&a.events.maxdie, &b.events.maxdie, sizeof(double)), 0);
      expect_same_events(a.events.front, b.events.front);
      expect_same_events(a.events.back, b.events.back);
      ASSERT_TRUE(a.revolution && b.revolution);
      EXPECT_EQ(std::memcmp(a.revolution->valtrav.data(), b.revolution->valtrav.data(),
                            sizeof a.revolution->valtrav),
                0);
    }
  }
  study::Definition single = mixed_notches(1);
  single.angles = {-7.5};
  study::Results lone = study::run(single);
  ASSERT_EQ(lone.notches.size(), 1u);
  EXPECT_EQ(std::memcmp(lone.notches[0].revolution->valtrav.data(),
                        alone.notches[4].revolution->valtrav.data(),
                        sizeof lone.notches[0].revolution->valtrav),
            0);
}

// Kept poses are the gear of the revolution: one per crank degree, turning the way the notch
// runs, each the pose the posed gear gives, with the valve where the oval puts it.
TEST(Study, KeptPosesAreThePosesOfTheRevolution) {
  study::Definition definition;
  definition.angles = {20, -12.5};
  definition.keep = {true, true};
  study::Results results = study::run(definition);
  study::PosedGear gear(definition.set);
  for (const study::Notch& notch : results.notches) {
    SCOPED_TRACE(notch.events.angle);
    ASSERT_EQ(notch.poses.size(), 361u);
    int sense = notch.events.angle < 0 ? -1 : 1;
    for (int turned : {0, 1, 90, 217, 360}) {
      const gear::GearPose& kept = notch.poses[turned];
      gear::GearPose posed = gear.pose(notch.events.angle, sense * turned);
      EXPECT_EQ(kept.crank, sense * turned);
      for (const gear::JointField& joint : gear::pose_joints) {
        EXPECT_DOUBLE_EQ((kept.*joint.point).x, (posed.*joint.point).x) << joint.name;
        EXPECT_DOUBLE_EQ((kept.*joint.point).y, (posed.*joint.point).y) << joint.name;
      }
      EXPECT_EQ(kept.valve_travel, notch.revolution->valtrav[turned]);
    }
  }
  definition.keep = {};
  study::Results bare = study::run(definition);
  EXPECT_FALSE(bare.notches[0].revolution);
  EXPECT_TRUE(bare.notches[0].poses.empty());
}

// A notch at which a solver gives up ends the study there, on any number of threads: every
// notch before it is handed on, in order, and none after it, though threads may have solved
// those already.
TEST(Study, AFailedNotchEndsTheStudyAfterEveryNotchBeforeIt) {
  class Angles : public study::Sink {
   public:
    void setup(const data::locodata&, const study::SetupFigures&) override {}
    void notch(const study::Notch& notch, const std::string&) override {
      handed.push_back(notch.events.angle);
    }
    std::vector<double> handed;
  };
  study::Definition definition;
  definition.set.ro = 37.5479;  // solved at 0, 10 and 20 degrees, not at 30
  definition.angles = {0, 10, 20, 30, 40, 0, 10, 20, 40};
  for (unsigned jobs : {1u, 3u, 8u}) {
    SCOPED_TRACE(jobs);
    definition.jobs = jobs;
    Angles sink;
    try {
      study::run(definition, sink);
      ADD_FAILURE() << "the study ran to its end";
    } catch (const study::GearFailure& failure) {
      EXPECT_EQ(failure.where.rfind("at lift-arm angle 30,", 0), 0u) << failure.where;
      EXPECT_NE(failure.message.find("SEEKER"), std::string::npos) << failure.message;
    }
    EXPECT_EQ(sink.handed, (std::vector<double>{0, 10, 20}));
  }
}

// A study of every notch goes on past the notches it cannot solve, on any number of threads:
// each is handed on in its place with no figures and the joint and crank where the gear
// stopped, a cut-off beyond the gear's reach with why, and the others as a study that
// stops would give them.
TEST(Study, AStudyOfEveryNotchHandsOnTheUnsolvedOnesWithTheirReasons) {
  study::Definition definition;
  definition.set.ro = 37.5479;  // solved at 0, 10 and 20 degrees, not at 30 or 40
  definition.angles = {0, 30, 10, 0, 40, 20};
  definition.cutoff_targets = {std::nullopt, std::nullopt, std::nullopt, 95.0};
  definition.every_notch = true;
  study::Definition stopping = definition;
  stopping.every_notch = false;
  stopping.angles = {0, 10};
  stopping.cutoff_targets.clear();
  study::Results solved = study::run(stopping);
  for (unsigned jobs : {1u, 3u, 8u}) {
    SCOPED_TRACE(jobs);
    definition.jobs = jobs;
    study::Results results = study::run(definition);
    ASSERT_EQ(results.notches.size(), 6u);
    for (std::size_t i : {1u, 4u}) {
      const study::Notch& notch = results.notches[i];
      EXPECT_EQ(notch.events.angle, definition.angles[i]);
      EXPECT_NE(notch.unsolved.find("the eccentric rod ro cannot reach the link foot R"),
                std::string::npos)
          << notch.unsolved;
      EXPECT_EQ(notch.unsolved.rfind("at crank angle ", 0), 0u) << notch.unsolved;
      ASSERT_TRUE(notch.fault && notch.fault->crank);
      EXPECT_TRUE(std::isnan(notch.events.maxdie));
      EXPECT_FALSE(notch.events.front.cutoff || notch.events.back.lead);
    }
    const study::Notch& refused = results.notches[3];
    EXPECT_TRUE(std::isnan(refused.events.angle));
    EXPECT_EQ(refused.events.cutoff_target, 95.0);
    EXPECT_NE(refused.unsolved.find("cut-off 95%"), std::string::npos) << refused.unsolved;
    for (std::size_t i : {0u, 2u}) {
      EXPECT_TRUE(results.notches[i].unsolved.empty());
      EXPECT_EQ(std::memcmp(&results.notches[i].events.maxdie, &solved.notches[i / 2].events.maxdie,
                            sizeof(double)),
                0);
      expect_same_events(results.notches[i].events.front, solved.notches[i / 2].events.front);
    }
  }
}
