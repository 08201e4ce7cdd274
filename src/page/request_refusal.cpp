/*
 * Writes the JSON answer for a request that failed, either from a given status and message or by
 * rethrowing the exception in hand and sorting it by type.
 */
#include "page/request_refusal.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "cli/exit_status.h"
#include "cli/set_choice.h"
#include "export/json_text.h"
#include "page/study_request.h"
#include "study/study.h"

namespace page {

std::string refusal(int status, const std::string& error, const std::string& field) {
  nlohmann::ordered_json answer{{"status", status}, {"error", error}};
  if (!field.empty()) answer["field"] = field;
  return exports::json_text(answer, -1);
}

// The bare throw needs an exception being handled; without one it ends the program. Clauses are
// tried in order, so the general std::exception must stay last or it would take the cases that
// derive from it. Something thrown that matches no clause passes on to the caller.
std::string refusal_of_caught(const std::string& doing) {
  try {
    throw;
  } catch (const RequestFault& fault) {
    return refusal(cli::exit_bad_input, fault.what(), fault.field);
  } catch (const cli::SetChoiceFault& fault) {
    return refusal(cli::exit_bad_input, fault.what());
  } catch (const study::TargetRefused& refused) {
    return refusal(cli::exit_bad_input, refused.what(), "angles");
  } catch (const study::GearFailure& failure) {
    std::string message = failure.message;
    // Drops one closing line break, so that the error stays a single line.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    return refusal(cli::exit_gear_fails,
                   "the gear cannot be assembled " + failure.where + ": " + message);
  } catch (const std::exception& fault) {
    return refusal(cli::exit_bad_input, doing + ": " + fault.what());
  }
}

}  // namespace page
