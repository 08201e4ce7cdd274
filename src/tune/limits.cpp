#include "tune/limits.h"

#include "export/formats.h"

namespace tune {

double mean_cutoff(const study::AngleReport& notch) {
  return (*notch.front.cutoff + *notch.back.cutoff) / 2;
}

std::vector<double> limit_excess(const Limits& limits, const study::Results& report) {
  std::vector<double> excess{report.setup.swing_front - limits.max_swing,
                             report.setup.swing_back - limits.max_swing};
  for (std::size_t i = 0; i < report.notches.size(); ++i) {
    const study::AngleReport& notch = report.notches[i].events;
    if (limits.max_die) excess.push_back((notch.maxdie - *limits.max_die) / report.set.ab * 100);
    if (limits.cutoff_target[i]) {
      double off = mean_cutoff(notch) - *limits.cutoff_target[i];
      excess.push_back(off - cutoff_tolerance);
      excess.push_back(-off - cutoff_tolerance);
    }
  }
  return excess;
}

std::vector<std::string> limit_names(const Limits& limits, const std::vector<double>& notches) {
  std::vector<std::string> names{"front swing", "back swing"};
  for (std::size_t i = 0; i < notches.size(); ++i) {
    std::string notch = " at " + data::shortest(notches[i]);
    if (limits.max_die) names.push_back("die displacement" + notch);
    if (limits.cutoff_target[i]) {
      names.push_back("cut-off above its target" + notch);
      names.push_back("cut-off below its target" + notch);
    }
  }
  return names;
}

bool within(const std::vector<double>& excess) {
  for (double value : excess)
    if (!(value <= 0)) return false;
  return true;
}

}  // namespace tune
