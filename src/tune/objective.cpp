/*
 * Sums squared imbalances over the balanced notches, scaled by gear, then joins the three sums by
 * their own weights.
 */
#include "tune/objective.h"

namespace tune {

namespace {

double squared(double value) { return value * value; }

}  // namespace

ObjectiveTerms objective_terms(const study::Results& report, std::size_t balanced,
                               const Weights& weights) {
  const data::locodata& set = report.set;
  ObjectiveTerms terms;
  // Full gears held after the balanced notches stay out of the sums.
  for (std::size_t i = 0; i < balanced && i < report.notches.size(); ++i) {
    const study::AngleReport& notch = report.notches[i].events;
    double gear = notch.angle >= 0 ? weights.forward : weights.backward;
    terms.cut += gear * squared(*notch.front.cutoff - *notch.back.cutoff);
    // Leads differing by 0.01 on a lap of 1 count as 1 percent.
    terms.lead += gear * squared((*notch.front.lead - *notch.back.lead) / set.lap * 100);
    terms.die += gear * squared(notch.maxdie / set.ab * 100);
  }
  return terms;
}

double weighted(const Weights& weights, const ObjectiveTerms& terms) {
  return weights.cut * terms.cut + weights.lead * terms.lead + weights.die * terms.die;
}

}  // namespace tune
