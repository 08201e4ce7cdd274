#pragma once
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "gear/gear_fault.h"
#include "study/definition.h"
#include "study/results.h"

namespace study {

// The gear could not be assembled: the solver's message, and where ("at lift-arm angle 15",
// "while computing ro", ...).
class GearFailure : public std::exception {
 public:
  GearFailure(std::string at, std::string why) : where(std::move(at)), message(std::move(why)) {}
  const char* what() const noexcept override { return message.c_str(); }

  std::string where;
  std::string message;
};

// A solver that gave up, told in the gear's words first: `where` with the crank angle of
// `fault` when it has one ("at lift-arm angle 15, crank angle 37"), and as the message what
// could not be found (the fault's words, else `unfound`) with the solver's own text after
// it in brackets.
GearFailure solver_gave_up(std::string where, const std::optional<gear::GearFault>& fault,
                           const char* unfound, const std::string& solver_text);

// A notch asked for by its cut-off that the gear cannot give: the target in percent as
// given, and why, with the reach of that gear ("cut-off 85% is beyond full gear forward:
// 61.7% at 45°").
class TargetRefused : public std::exception {
 public:
  TargetRefused(double asked, std::string why) : target(asked), message(std::move(why)) {}
  const char* what() const noexcept override { return message.c_str(); }

  double target;
  std::string message;
};

// Where a study goes as it is computed: the set (with ro computed when asked) and the setup
// figures first, then each notch in the order of the definition. row_text formats a notch's
// events (index from 0) where the notch is solved, on whichever thread solves it, so it
// must not change the sink; notch receives that text.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void setup(const data::locodata& set, const SetupFigures& setup) = 0;
  virtual std::string row_text(const AngleReport&, std::size_t) const { return {}; }
  virtual void notch(const Notch& notch, const std::string& text) = 0;
};

// Sets the gear of definition.set up (computing ro by the chosen criterion when it is 0),
// makes the mid-gear pass, then solves a revolution per notch and reads its events, on
// definition.jobs threads (one: on this thread alone, and always so where there are no
// threads), handing the notches on in order. Notches asked for by their cut-off are found
// before the setup figures are handed on. Throws GearFailure for the first step, in order,
// at which a solver cannot go on, after handing on every notch before it, and
// TargetRefused before anything is handed on; what the sink throws passes through. A study
// of every notch (definition.every_notch) throws neither for a notch: it hands that notch
// on unsolved (Notch::unsolved) and goes on.
void run(const Definition& definition, Sink& sink);

// The whole study held in memory.
Results run(const Definition& definition);

}  // namespace study
