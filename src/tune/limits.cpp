/*
 * Turns a study's report into signed distances beyond each limit, and builds the names that go
 * with them. limit_excess and limit_names walk the same optional limits in the same order, so
 * entry i of one describes entry i of the other; a figure added to one needs its name at the same
 * place in the other. The search sizes its constraints by the number of names.
 */
#include "tune/limits.h"

#include "export/formats.h"

namespace tune {

namespace {

const char* gear_name(study::Direction direction) {
  return direction == study::Direction::forward ? "forward" : "backward";
}

// A band gives two one-sided figures, and with a reach of zero or more at most one is positive:
// centre 10, reach 2 and figure 13 give 1 and -5.
void band_excess(const std::optional<Band>& band, double figure, std::vector<double>& excess) {
  if (!band) return;
  excess.push_back(figure - band->centre - band->reach);
  excess.push_back(band->centre - figure - band->reach);
}

void lead_excess(const Limits& limits, const study::AngleReport& notch, double lap,
                 std::vector<double>& excess) {
  if (!limits.min_lead) return;
  // A minimum is turned round so that falling short is positive: with 0.5 asked, a lead of 0.004
  // on a lap of 1 is 0.4 percent and gives 0.1. Both leads must be present.
  excess.push_back(*limits.min_lead - *notch.front.lead / lap * 100);
  excess.push_back(*limits.min_lead - *notch.back.lead / lap * 100);
}

}  // namespace

double mean_cutoff(const study::AngleReport& notch) {
  return (*notch.front.cutoff + *notch.back.cutoff) / 2;
}

std::vector<double> limit_excess(const Limits& limits, const study::Results& report) {
  std::vector<double> excess{report.setup.swing_front - limits.max_swing,
                             report.setup.swing_back - limits.max_swing};
  band_excess(limits.mid_gear, report.setup.wmid, excess);
  band_excess(limits.inclination, report.setup.incl, excess);
  const double lap = report.set.lap, ab = report.set.ab;
  for (std::size_t i = 0; i < limits.balanced(); ++i) {
    const study::AngleReport& notch = report.notches[i].events;
    if (limits.max_die) excess.push_back((notch.maxdie - *limits.max_die) / ab * 100);
    if (limits.cutoff_target[i]) {
      // With a target of 25 and a mean of 25.8, off is 0.8 and the pair is 0.3 and -1.3: too late
      // by 0.3, well clear on the other side.
      double off = mean_cutoff(notch) - *limits.cutoff_target[i];
      excess.push_back(off - cutoff_tolerance);
      excess.push_back(-off - cutoff_tolerance);
    }
    lead_excess(limits, notch, lap, excess);
  }
  for (std::size_t k = 0; k < limits.full_gear.size(); ++k) {
    // Held full gears come after the balanced notches, so with three of those the first held one
    // is notches[3].
    const study::AngleReport& notch = report.notches[limits.balanced() + k].events;
    if (limits.full_gear[k].min_cutoff)
      excess.push_back(*limits.full_gear[k].min_cutoff - mean_cutoff(notch));
    lead_excess(limits, notch, lap, excess);
    if (limits.min_port) {
      excess.push_back((*limits.min_port - *notch.front.port) / ab * 100);
      excess.push_back((*limits.min_port - *notch.back.port) / ab * 100);
    }
  }
  return excess;
}

std::vector<std::string> limit_names(const Limits& limits, const std::vector<double>& notches) {
  std::vector<std::string> names{"front swing", "back swing"};
  if (limits.mid_gear)
    names.insert(names.end(), {"mid-gear lift arm above", "mid-gear lift arm below"});
  if (limits.inclination) names.insert(names.end(), {"inclination above", "inclination below"});
  for (std::size_t i = 0; i < limits.balanced(); ++i) {
    std::string notch = " at " + (i < limits.notch_labels.size()
                                      ? limits.notch_labels[i]
                                      : data::shortest(i < notches.size() ? notches[i] : 0));
    if (limits.max_die) names.push_back("die displacement" + notch);
    if (limits.cutoff_target[i]) {
      names.push_back("cut-off above its target" + notch);
      names.push_back("cut-off below its target" + notch);
    }
    if (limits.min_lead) names.insert(names.end(), {"front lead" + notch, "back lead" + notch});
  }
  for (const HeldFullGear& held : limits.full_gear) {
    std::string notch = std::string(" at full gear ") + gear_name(held.direction);
    if (held.min_cutoff) names.push_back("mean cut-off" + notch);
    if (limits.min_lead) names.insert(names.end(), {"front lead" + notch, "back lead" + notch});
    if (limits.min_port)
      names.insert(names.end(), {"front port opening" + notch, "back port opening" + notch});
  }
  return names;
}

// The comparison is negated so that a NaN counts as a broken limit; an empty list is within.
bool within(const std::vector<double>& excess) {
  for (double value : excess)
    if (!(value <= 0)) return false;
  return true;
}

}  // namespace tune
