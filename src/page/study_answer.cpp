/*
 * Answers a study request: it settles the set, refuses what cannot be studied, runs the study and
 * writes the results with the renderings and files asked for into one JSON object. What is wanted
 * decides beforehand what the study must keep, so those settings have to be made before the run. A
 * failure at any step is thrown or returned as a refusal, and a partly written answer is then
 * dropped.
 */
#include "page/study_answer.h"

#include <exception>
#include <tuple>

#include "cli/exit_status.h"
#include "cli/set_choice.h"
#include "data/fields.h"
#include "data/visible_text.h"
#include "export/formats.h"
#include "export/svg_chart.h"
#include "numerics/solvers.h"
#include "page/dimension_drawing.h"
#include "page/json_writer.h"
#include "page/motion_files.h"
#include "page/request_refusal.h"
#include "page/study_request.h"
#include "page/study_result.h"
#include "study/study.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

// What the engine cannot study: a valve type it does not know, an ro of 0 with no way
// given to compute it.
std::string set_fault(const data::locodata& set, const study::Definition& definition) {
  // The title goes through visible_text because it is quoted inside an error message.
  std::string title = "set \"" + data::visible_text(set.name) + "\"";
  // The valve type is tested first, so a set with both faults is told only of this one.
  if (set.piston != 1 && set.piston != -1)
    return title + " has valve type " + std::to_string(set.piston) +
           "; it must be 1 (piston valves) or -1 (slide valves)";
  if (set.ro == 0 && !definition.ro_criterion) return title + " has ro 0; choose how to compute it";
  return "";
}

// Each report format is added under its own name only when asked for, so a reader must expect
// members to be missing.
void add_renderings(JsonWriter& answer, const study::Results& report, const StudyRequest& request) {
  const Wanted& wanted = request.wanted;
  for (auto [asked, name, format] : {std::tuple{wanted.text, "text", exports::ReportFormat::text},
                                     std::tuple{wanted.csv, "csv", exports::ReportFormat::csv},
                                     std::tuple{wanted.json, "json", exports::ReportFormat::json}})
    if (asked) answer.member(name, exports::format_report(format, report, request.unit));
  if (!wanted.svg) return;
  // Too many angles for the chart do not fail the study: the reason takes the chart's place and
  // the other results stand.
  if (report.notches.size() > exports::most_chart_angles)
    answer.member("svg_refused", "the chart shows at most " +
                                     std::to_string(exports::most_chart_angles) + " angles, " +
                                     std::to_string(report.notches.size()) + " were given");
  else
    answer.member("svg", exports::svg_chart(report));
}

Json field_table() {
  Json fields = Json::array();
  for (const data::LengthField& field : data::length_fields)
    fields.push_back({{"name", field.name},
                      {"meaning", field.meaning},
                      {"sign", field.sign},
                      {"positive", field.rule == data::LengthRule::positive}});
  return fields;
}

std::string answer(StudyRequest request) {
  study::Definition& definition = request.definition;
  definition.set =
      request.design ? *request.design : cli::set_to_use(request.datafile, request.set);
  // Comes after the set is chosen and before the run, because a set from a data file and one typed
  // as a design must both pass it.
  if (std::string fault = set_fault(definition.set, definition); !fault.empty())
    return refusal(cli::exit_bad_input, fault);
  const Wanted& wanted = request.wanted;
  // The renderings and the motion files are the report's, which stops at a notch that cannot
  // be solved.
  if (wanted.text || wanted.csv || wanted.json || wanted.svg || request.files.any())
    definition.every_notch = false;
  // This is the limit add_renderings tests before it draws the chart. The two must agree: the
  // chart's revolutions are kept only when it will be drawn, and a chart over the limit does not
  // make the study hold them.
  bool chart = wanted.svg && definition.angles.size() <= exports::most_chart_angles;
  definition.keep.revolutions = chart || wanted.ovals;
  definition.keep.poses = wanted.poses;
  // Checked before the study, so that files that cannot be made cost no run.
  if (request.files.any())
    if (std::string fault =
            motion_files_fault(request.files, definition.angles.size(), request.unit);
        !fault.empty())
      return refusal(cli::exit_bad_input, fault);
  study::Results report = study::run(definition);
  JsonWriter answer;
  answer.begin_object();
  answer.member("status", cli::exit_done);
  if (request.unit != data::Unit::none) answer.member("unit", data::unit_symbol(request.unit));
  write_study_result(answer, report, wanted.ovals);
  add_renderings(answer, report, request);
  if (wanted.drawing) answer.member("drawing", dimension_drawing(report.set));
  if (wanted.fields) answer.member("fields", field_table());
  if (request.files.any()) {
    // Posing for the files can fail even after the study has succeeded. The error is passed on as
    // a GearFailure, to be answered as a gear that cannot be assembled and not as bad input.
    try {
      answer.member("files",
                    motion_files(report, request.files, request.unit, definition.cutoff_targets));
    } catch (const numerics::SolverError& failure) {
      throw study::GearFailure("while posing the gear", failure.what());
    }
  }
  answer.end_object();
  return answer.take();
}

}  // namespace

// Reading, running and writing share one try, so each of them fails in the same form of answer.
std::string answer_study(const std::string& request) {
  try {
    return answer(read_study_request(request));
  } catch (...) {
    return refusal_of_caught("the study could not be run");
  }
}

}  // namespace page
