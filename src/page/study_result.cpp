#include "page/study_result.h"

#include <cmath>

#include "export/formats.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

// A crank degree where the gear could not be solved holds no finite figure: null.
Json points(const std::array<double, 361>& figures) {
  Json list = Json::array();
  for (double figure : figures)
    list.push_back(std::isfinite(figure) ? Json(figure) : Json(nullptr));
  return list;
}

}  // namespace

Json study_result(const study::Results& results, bool ovals) {
  Json notches = Json::array();
  for (const study::Notch& notch : results.notches) {
    Json json = exports::json_notch(notch.events);
    if (ovals && notch.revolution)
      json["oval"] = {{"piston", points(notch.revolution->posn_d)},
                      {"valve", points(notch.revolution->valtrav)}};
    notches.push_back(std::move(json));
  }
  return {{"set", exports::json_set(results.set)},
          {"setup", exports::json_setup(results.setup)},
          {"notches", notches}};
}

}  // namespace page
