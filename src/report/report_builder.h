#pragma once
#include <string>

#include "report/angle_report.h"
#include "report/report_options.h"

namespace report {

// The gear could not be assembled: the solver's message, and where ("at lift-arm angle 15",
// "while computing ro", ...).
struct GearFailure {
  std::string where;
  std::string message;
};

// Where the report goes as it is computed: the set (with ro computed when asked) and the
// setup figures first, then each angle's events and revolution in the order of the angles.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void setup(const data::locodata& set, const SetupFigures& setup) = 0;
  virtual void angle(const AngleReport& angle, const Revolution& revolution) = 0;
};

// Sets the gear up for `set` (computing ro by the chosen criterion when it is 0), makes
// the mid-gear pass, then solves a revolution per angle and reads its events. Throws
// GearFailure when a solver cannot go on; what the sink throws passes through.
void build_report(const data::locodata& set, const ReportOptions& options, ReportSink& sink);

// The whole report held in memory, the revolutions too when asked.
Report build_report(const data::locodata& set, const ReportOptions& options, bool keep_revolutions);

}  // namespace report
