#pragma once
#include <string>

#include "study/angle_report.h"
#include "study/definition.h"

namespace study {

// The gear could not be assembled: the solver's message, and where ("at lift-arm angle 15",
// "while computing ro", ...).
struct GearFailure {
  std::string where;
  std::string message;
};

// Where the report goes as it is computed: the set (with ro computed when asked) and the
// setup figures first, then each angle's events and revolution in the order of the angles.
// row_text formats an angle's row (index from 0) where the angle is solved, on whichever
// thread solves it, so it must not change the sink; angle receives that text.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void setup(const data::locodata& set, const SetupFigures& setup) = 0;
  virtual std::string row_text(const AngleReport&, std::size_t) const { return {}; }
  virtual void angle(const AngleReport& angle, const Revolution& revolution,
                     const std::string& text) = 0;
};

// Sets the gear up for `set` (computing ro by the chosen criterion when it is 0), makes
// the mid-gear pass, then solves a revolution per angle and reads its events, on
// definition.jobs threads, handing the angles on in order. Throws
// GearFailure when a solver cannot go on; what the sink throws passes through.
void build_report(const data::locodata& set, const Definition& definition, ReportSink& sink);

// The whole report held in memory, the revolutions too when asked.
Report build_report(const data::locodata& set, const Definition& definition, bool keep_revolutions);

}  // namespace study
