#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/locodata.h"
#include "gear/gear_fault.h"
#include "gear/pose.h"
#include "study/full_gear.h"

namespace study {

// The events of one end of the cylinder; lengths in the set's unit, the rest in percent of
// stroke. An empty value: the search found no such event in the revolution.
struct StrokeEvents {
  std::optional<double> lead;
  std::optional<double> port;
  std::optional<double> cutoff;
  std::optional<double> release;
  std::optional<double> compression;
  bool port_opens = true;  // false: the valve never opens this end's port, so no cut-off
};

// The oval diagram's points of one revolution, indexed by |crank angle| 0..360: the
// crosshead's position and the valve's travel from its mid-gear mean.
struct Revolution {
  std::array<double, 361> posn_d{};
  std::array<double, 361> valtrav{};
};

// The events of one notch and the die's greatest displacement from the trunnion.
struct AngleReport {
  double angle = 0;
  std::optional<double> cutoff_target;  // the mean cut-off this notch was found for, as given
  double maxdie = 0;
  StrokeEvents front;
  StrokeEvents back;
};

struct SetupFigures {
  double b = 0;
  double zr = 0;
  double incl = 0;
  double wmid = 0;
  double mean_valve = 0;
  bool ro_computed = false;
  double swing_front = 0;  // the link's greatest swing either side over a revolution, degrees
  double swing_back = 0;
  // The first reason the gear cannot be assembled, found in the setup and the mid-gear pass;
  // the figures are worked out all the same.
  std::optional<gear::GearFault> fault{};
  std::optional<FullGears> full_gear{};  // when the definition asks for it
};

// What one notch gives: its events, and whether its gear assembles, always; the rest when the
// definition keeps it.
struct Notch {
  AngleReport events;
  // The first crank angle of the revolution at which a joint missed its place (circles that
  // do not meet, a joint not finite); the figures are worked out all the same.
  std::optional<gear::GearFault> fault{};
  // Why the notch has no events, when it has none (only in a study of every notch): a solver
  // gave up in its revolution (`fault` then names the joint and crank when the solver did),
  // or its cut-off is beyond what the gear gives (its angle is then not a number). Its
  // figures are not numbers either.
  std::string unsolved{};
  // Held apart, so that a notch kept without it stays small (a sweep holds thousands), and
  // shared by the notch's copies, as it is never changed once solved.
  std::shared_ptr<const Revolution> revolution{};
  std::vector<gear::GearPose> poses{};  // crank 0, 1, ... 360 (0, -1, ... -360 in backward gear)
};

// A whole study: the set as solved (ro computed when asked), its setup figures and the
// notches in the order of the definition.
struct Results {
  data::locodata set{};
  SetupFigures setup;
  std::vector<Notch> notches;
};

}  // namespace study
