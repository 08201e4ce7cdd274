/*
 * Turns a set of dimensions into a gear ready to run, or into the first reason it cannot be
 * assembled. One pass object carries the result through the steps: a missing ro is solved, the
 * dimensions are checked, then backset, incline, the two mid-gear calls and the link's swing
 * follow, and later steps read what earlier ones left in the shared state. A fault is noted and
 * the work goes on, whereas a caught solver error ends the pass with the figures reached so far.
 */
#include "gear/set_up.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "gear/mid_gear.h"
#include "gear/revolution.h"

namespace gear {

namespace {

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

GearFault dimension(const std::string& why) { return {FaultKind::dimension, Joint::none, {}, why}; }

// The cranks and rods that must have a length (the offsets may take any sign).
std::optional<GearFault> missing_length(const data::locodata& set) {
  struct Length {
    double value;
    const char* words;
  };
  // The first length at fault in this order is the one reported. The negated test below also
  // catches NaN, which matters because rod calls this before any finite check.
  for (const Length& l :
       {Length{set.ab, "the crank ab"}, Length{set.db, "the connecting rod db"},
        Length{set.ao, "the return crank ao"}, Length{set.pr, "the link tail pr"},
        Length{set.eh, "the radius rod eh"}, Length{set.qt, "the lift arm qt"},
        Length{set.es, "the combination lever es"}, Length{set.cs, "the union link cs"}})
    if (!(l.value > 0)) {
      // A huge value printed with %.3f can outgrow the buffer; snprintf then cuts the text at 80
      // characters.
      char line[81];
      std::snprintf(line, sizeof line, "%s is %.3f: it must be longer than 0", l.words, l.value);
      return dimension(line);
    }
  return std::nullopt;
}

const char* const mid_position_miss =
    "the eccentric rod ro cannot reach the link foot R at mid position";

class SetUpPass {
 public:
  explicit SetUpPass(const data::locodata& set) { s_.set = set; }

  GearSetUp run(std::optional<RoCriterion> criterion) {
    // Without a criterion an ro of 0 stays, and dimension_fault rejects it against ao.
    if (s_.set.ro == 0 && criterion && !rod(*criterion)) return s_;
    note(dimension_fault(s_.set));
    if (setup() && mid_gear()) swing();
    return s_;
  }

 private:
  void note(std::optional<GearFault> fault) {
    // The first fault wins, so the order of the calls to note decides which reason is reported.
    if (fault && !s_.fault) s_.fault = std::move(fault);
  }

  bool stopped(SetUpStep step, const numerics::SolverError& error) {
    s_.stop = SetUpStop{step, error.kind(), error.what()};
    return false;
  }

  bool rod(RoCriterion criterion) {
    // Noted before the search, so that a missing length is named as the cause rather than the
    // failed search it may lead to.
    note(missing_length(s_.set));
    try {
      s_.set.ro = eccentric_rod_length(s_.set, criterion);
    } catch (const numerics::SolverError& error) {
      note(GearFault{FaultKind::root_search,
                     Joint::none,
                     {},
                     "no eccentric rod length ro balances the link's swing for this gear"});
      return stopped(SetUpStep::ro, error);
    }
    s_.ro_computed = true;
    return true;
  }

  bool setup() {
    GearState& g = s_.state;
    try {
      backset(s_.set, g);
    } catch (const numerics::SolverError& error) {
      note(GearFault{FaultKind::circles_apart, Joint::link_foot_R, {}, mid_position_miss});
      return stopped(SetUpStep::setup, error);
    }
    if (!finite({g.b, g.zr}))
      note(GearFault{FaultKind::not_finite,
                     Joint::none,
                     {},
                     "the return crank and the link cannot be set up"});
    incline(s_.set, g);
    // T is tested before the angles because wmid is derived from yt: a misplaced T would otherwise
    // be reported as a bad inclination.
    if (!finite({g.xt, g.yt}))
      note(GearFault{FaultKind::not_finite, Joint::lift_arm_T, {}, joint_words(Joint::lift_arm_T)});
    if (!finite({g.incl, g.wmid}))
      note(GearFault{FaultKind::not_finite,
                     Joint::none,
                     {},
                     "the inclination of the gear cannot be worked out"});
    return true;
  }

  // calculate's reference pass (run 0) at both dead centres.
  bool mid_gear() {
    GearState& g = s_.state;
    double maxdie = 0, sum = 0;
    // Crank 0 must come first, since that call fixes P and Q, which the call at 180 relies on.
    for (int crank : {0, 180}) {
      try {
        g.valtrav[crank] = calculate(s_.set, g, 0, 0, crank, &maxdie);
      } catch (const JointError& error) {
        note(error.fault());
        return stopped(SetUpStep::mid_gear, error);
      }
      if (g.missed != Joint::none) note(joint_fault(g.missed, crank));
      sum += g.valtrav[crank];
    }
    s_.mean_valve = sum / 2;
    return true;
  }

  void swing() {
    try {
      s_.swing = revolution_swing(s_.set, s_.state.b);
    } catch (const numerics::SolverError& error) {
      // The result is dropped because no step follows, and no fault is noted, so the gear still
      // counts as assembling.
      stopped(SetUpStep::swing, error);
    }
  }

  GearSetUp s_;
};

}  // namespace

std::optional<GearFault> dimension_fault(const data::locodata& set) {
  // Comes first because NaN would slip through comparisons such as ro <= ao below.
  if (!finite({set.yg, set.pk, set.eh, set.qf, set.qt, set.ab, set.db, set.dd1, set.pr, set.ao,
               set.pw, set.lap, set.eg, set.es, set.cs, set.d1c, set.fa, set.ka, set.ro}))
    return dimension("a dimension of the set is not a finite number");
  if (set.piston != 1 && set.piston != -1) return dimension("the valve type must be 1 or -1");
  if (auto missing = missing_length(set)) return missing;
  if (set.ro <= set.ao)
    return dimension("the eccentric rod ro must be longer than the return crank ao");
  if (set.db <= set.ab) return dimension("the connecting rod db must be longer than the crank ab");
  // This is the distance from S to G: with es 10 and eg 2 it is 8 for piston 1 and 12 for piston
  // -1.
  if (set.es - set.piston * set.eg <= 0)
    return dimension("the combination lever es must be longer than its arm eg");
  if (set.es < set.ab)
    return dimension(
        "the combination lever es must be longer than the crank ab:\n"
        "the radius-rod pin E cannot be placed at the end of the stroke");
  MidGearE e = mid_gear_e(set);
  // NaN arises when E and P differ in height by more than eh: with eh 5 and a difference of 6 the
  // root is of 25 - 36.
  if (!finite({e.xe, e.ye}))
    return dimension(
        "the radius rod eh cannot reach from the pin E to the trunnion P\nat mid gear");
  // Link foot at mid position: pr about P, sqrt(ro^2 - ao^2) about A.
  double ar = std::sqrt(set.ro * set.ro - set.ao * set.ao);
  if (!numerics::circles_meet(set.db - set.pk, set.ka, set.pr, set.db, 0, ar))
    return GearFault{FaultKind::circles_miss, Joint::link_foot_R, {}, mid_position_miss};
  return std::nullopt;
}

GearSetUp set_up(const data::locodata& set, std::optional<RoCriterion> criterion) {
  return SetUpPass(set).run(criterion);
}

}  // namespace gear
