#include "page/data_file_answer.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <vector>

#include "cli/exit_status.h"
#include "data/datafile.h"
#include "data/fields.h"
#include "export/json_text.h"
#include "page/study_request.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

std::string refusal(const std::string& why, const std::string& field = "") {
  Json answer = {{"status", cli::exit_bad_input}, {"error", why}};
  if (!field.empty()) answer["field"] = field;
  return exports::json_text(answer, -1);
}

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
  Json json = {{"title", std::string(set.name, strnlen(set.name, sizeof set.name))},
               {"piston", set.piston}};
  for (const data::LengthField& field : data::length_fields) json[field.name] = set.*field.field;
  return json;
}

std::string listing(const std::string& path) {
  std::string why;
  std::vector<data::locodata> sets = every_set(path, why);
  if (!why.empty()) return refusal(why);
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
  if (path.empty()) return refusal("no data file was given");
  std::string why;
  if (action == "append") {
    data::locodata set = read_design(request.value("design", nlohmann::json()));
    if (!data::append(set, path.c_str(), &why)) return refusal(why);
  } else if (action == "delete") {
    std::vector<data::locodata> sets = every_set(path, why);
    if (!why.empty()) return refusal(why);
    auto index = request.value("index", -1);
    if (index < 0 || static_cast<std::size_t>(index) >= sets.size())
      return refusal("there is no set " + std::to_string(index + 1) + " to delete");
    if (!data::delete_sets(path.c_str(), {sets[static_cast<std::size_t>(index)]}, &why))
      return refusal(why);
  } else if (action != "list") {
    return refusal("action is list, append or delete, not \"" + action + "\"");
  }
  return listing(path);
}

}  // namespace

std::string answer_data_file(const std::string& request) {
  nlohmann::json json = nlohmann::json::parse(request, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return refusal("the request is not a JSON object");
  try {
    return act(json);
  } catch (const RequestFault& fault) {
    return refusal(fault.what(), fault.field);
  } catch (const std::exception& fault) {
    return refusal(std::string("the data file could not be changed: ") + fault.what());
  }
}

}  // namespace page
