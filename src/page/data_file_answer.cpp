/*
 * Turns one JSON request about a data file of sets into one JSON answer, either the list of sets
 * or a refusal. The request is parsed first, then its action is carried out, and an append or
 * delete that succeeds falls through to the same listing as a plain list. Faults thrown on the way
 * are turned into refusals at the outer entry.
 */
#include "page/data_file_answer.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <vector>

#include "cli/exit_status.h"
#include "data/datafile.h"
#include "data/fields.h"
#include "export/json_text.h"
#include "page/request_refusal.h"
#include "page/study_request.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

// A request refused: every refusal of the data file is of its input.
std::string refused(const std::string& why, const std::string& field = "") {
  return refusal(cli::exit_bad_input, why, field);
}

// Callers judge success by `why` alone, so it must come in empty; on a fault the returned vector
// may hold the sets read before it.
std::vector<data::locodata> every_set(const std::string& path, std::string& why) {
  std::vector<data::locodata> sets;
  data::DataFileFault fault = data::for_each_set(
      path,
      [&](const data::locodata& set) {
        sets.push_back(set);
        return true;
      },
      &why);
  if (fault == data::DataFileFault::cannot_open) why.clear();  // no file yet: no sets
  return sets;
}

Json set_json(const data::locodata& set) {
  // strnlen stops at the array's end, so a name that fills it without a terminating zero is still
  // read within bounds.
  Json json = {{"title", std::string(set.name, strnlen(set.name, sizeof set.name))},
               {"piston", set.piston}};
  for (const data::LengthField& field : data::length_fields) json[field.name] = set.*field.field;
  return json;
}

std::string listing(const std::string& path) {
  std::string why;
  std::vector<data::locodata> sets = every_set(path, why);
  if (!why.empty()) return refused(why);
  Json list = Json::array();
  for (const data::locodata& set : sets) list.push_back(set_json(set));
  return exports::json_text(Json{{"status", cli::exit_done},
                                 {"sets", std::move(list)},
                                 {"offered", data::data_file_most_sets}},
                            -1);
}

std::string act(const nlohmann::json& request) {
  std::string path = request.value("datafile", "");
  std::string action = request.value("action", "list");
  if (path.empty()) return refused("no data file was given");
  std::string why;
  if (action == "append") {
    data::locodata set = read_design(request.value("design", nlohmann::json()));
    if (!data::append(set, path.c_str(), &why)) return refused(why);
  } else if (action == "delete") {
    std::vector<data::locodata> sets = every_set(path, why);
    if (!why.empty()) return refused(why);
    // The index counts from 0 in the order of a fresh read, while the refusal counts from 1: with
    // 4 sets, index 4 is refused as set 5. A missing index becomes -1 and is refused too.
    auto index = request.value("index", -1);
    if (index < 0 || static_cast<std::size_t>(index) >= sets.size())
      return refused("there is no set " + std::to_string(index + 1) + " to delete");
    if (!data::delete_sets(path.c_str(), {sets[static_cast<std::size_t>(index)]}, &why))
      return refused(why);
  } else if (action != "list") {
    return refused("action is list, append or delete, not \"" + action + "\"");
  }
  // Reads the file again, so the answer shows what it holds after the change.
  return listing(path);
}

}  // namespace

std::string answer_data_file(const std::string& request) {
  // With exceptions off, malformed text gives a discarded value, which matters because this call
  // stands outside the try.
  nlohmann::json json = nlohmann::json::parse(request, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return refused("the request is not a JSON object");
  try {
    return act(json);
  } catch (const RequestFault& fault) {
    return refused(fault.what(), fault.field);
  } catch (const std::exception& fault) {
    return refused(std::string("the data file could not be changed: ") + fault.what());
  }
}

}  // namespace page
