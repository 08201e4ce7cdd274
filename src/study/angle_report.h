#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/locodata.h"

namespace study {

// The events of one end of the cylinder; lengths in the set's unit, the rest in percent of
// stroke. An empty value: the search found no such event in the revolution.
struct StrokeEvents {
  std::optional<double> lead;
  std::optional<double> port;
  std::optional<double> cutoff;
  std::optional<double> release;
  std::optional<double> compression;
};

struct Revolution {
  std::array<double, 361> posn_d{};
  std::array<double, 361> valtrav{};
};

struct AngleReport {
  double angle = 0;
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
};

struct Report {
  data::locodata set{};
  SetupFigures setup;
  std::vector<AngleReport> angles;
  std::vector<Revolution> revolutions;  // one per angle, kept only for the pictures
};

}  // namespace study
