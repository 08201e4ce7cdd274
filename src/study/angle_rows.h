#pragma once
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "data/locodata.h"
#include "gear/crank_table.h"
#include "gear/gear_state.h"
#include "study/angle_report.h"

namespace study {

class ReportSink;

// What one lift-arm angle gives: its events, its revolution and its row as the sink
// formats it; or the solver's message when the gear cannot be solved at that angle.
struct SolvedAngle {
  AngleReport row;
  Revolution turn;
  std::string text;
  bool failed = false;
  std::string failure;
  std::exception_ptr fault;  // anything else that went wrong, passed on as it is
};

// The gear as the setup and the mid-gear pass left it, and what every angle shares.
struct AngleWork {
  const data::locodata& set;
  const gear::GearState& setup;
  const gear::CrankTable* table;  // null: every crank worked out afresh
  double mean_valve;
  double exhaust_lap;
  const ReportSink& sink;
};

// Solves the angles and hands them to `sink` in the order given, each as soon as it and
// every angle before it are solved. With jobs 1 the angles are solved one after another on
// this thread and no thread is started; with more, that many threads solve them side by
// side, at most a few angles ahead of the one to hand on next. Throws GearFailure for the
// first angle, in order, that cannot be solved, after handing on every angle before it.
void solve_angles(const AngleWork& work, const std::vector<double>& angles, unsigned jobs,
                  ReportSink& sink);

}  // namespace study
