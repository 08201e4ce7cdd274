/*
 * Runs a revolution per lift-arm angle from the same setup and reduces it to a fault or two
 * cut-offs, which the notch searches compare.
 */
#include "study/notch_trial.h"

#include <cmath>
#include <cstdio>

#include "gear/revolution.h"
#include "gear/valve_events.h"

namespace study {

namespace {

// A cut-off counts when the port opens and the search found a finite value.
std::optional<double> happening_cutoff(const gear::StrokeValveEvents& stroke) {
  if (!stroke.opens() || !stroke.cutoff.found() || !std::isfinite(stroke.cutoff.value))
    return std::nullopt;
  return stroke.cutoff.value;
}

}  // namespace

NotchTrial NotchTrials::at(double angle) {
  NotchTrial trial;
  trial.angle = angle;
  g_ = setup_;  // a revolution that failed part way leaves nothing behind for the next
  ++revolutions_;
  double maxdie = 0;
  std::optional<gear::GearFault> fault;
  try {
    // Built on first use, inside the try, so that a joint error while filling the table becomes
    // this trial's fault.
    if (!table_) table_.emplace(set_, setup_, true, true);
    fault = gear::revolution(set_, g_, *table_, angle, mean_valve_, &maxdie);
  } catch (const gear::JointError& error) {
    fault = error.fault();
  }
  if (fault) {
    trial.fault = gear::fault_text(*fault);
    return trial;
  }
  gear::ValveEvents events =
      gear::valve_events(g_.posn_d.data(), g_.valtrav.data(), set_.ab, set_.lap);
  trial.front_cutoff = happening_cutoff(events.front);
  trial.back_cutoff = happening_cutoff(events.back);
  return trial;
}

std::string angle_text(double angle) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", angle);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative angle such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace study
