#include "tune/objective.h"

namespace tune {

namespace {

double squared(double value) { return value * value; }

}  // namespace

ObjectiveTerms objective_terms(const study::Results& report) {
  const data::locodata& set = report.set;
  ObjectiveTerms terms;
  for (const study::Notch& solved : report.notches) {
    const study::AngleReport& notch = solved.events;
    terms.cut += squared(*notch.front.cutoff - *notch.back.cutoff);
    terms.lead += squared((*notch.front.lead - *notch.back.lead) / set.lap * 100);
    terms.die += squared(notch.maxdie / set.ab * 100);
  }
  return terms;
}

double weighted(const Weights& weights, const ObjectiveTerms& terms) {
  return weights.cut * terms.cut + weights.lead * terms.lead + weights.die * terms.die;
}

}  // namespace tune
