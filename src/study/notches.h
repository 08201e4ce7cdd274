#pragma once
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "data/locodata.h"
#include "gear/crank_table.h"
#include "gear/gear_state.h"
#include "study/definition.h"
#include "study/results.h"

namespace study {

class Sink;

// The gear as the setup and the mid-gear pass left it, and what every notch shares.
struct NotchWork {
  const data::locodata& set;
  const gear::GearState& setup;
  const gear::CrankTable* table;  // null: every crank worked out afresh
  double mean_valve;
  double exhaust_lap;
  Keep keep;
  const Sink& sink;
  const std::vector<std::optional<double>>& cutoff_targets;  // by notch, as the definition's
  // By notch, why its cut-off cannot be given (empty where it can, or where the list ends):
  // that notch is handed on unsolved, not solved. Only in a study of every notch.
  const std::vector<std::string>& refused;
  bool every_notch;  // a notch whose solver gives up is handed on unsolved
};

// Solves the notches and hands them to `sink` in the order given, each as soon as it and
// every notch before it are solved. With jobs 1 the notches are solved one after another on
// this thread and no thread is started; with more, that many threads solve them side by
// side, at most a few notches ahead of the one to hand on next. Throws GearFailure for the
// first notch, in order, that cannot be solved, after handing on every notch before it;
// with work.every_notch, hands that notch on unsolved instead and goes on.
void solve_notches(const NotchWork& work, const std::vector<double>& angles, unsigned jobs,
                   Sink& sink);

}  // namespace study
