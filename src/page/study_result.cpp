#include "page/study_result.h"

#include <cmath>
#include <string>

#include "data/fields.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

Json value(std::optional<double> figure) { return figure ? Json(*figure) : Json(nullptr); }

Json stroke(const study::StrokeEvents& events) {
  return {{"lead", value(events.lead)},
          {"port", value(events.port)},
          {"cutoff", value(events.cutoff)},
          {"release", value(events.release)},
          {"compression", value(events.compression)}};
}

Json set_of(const data::locodata& set) {
  Json json = {{"name", std::string(set.name)}, {"piston", set.piston}};
  for (const data::LengthField& length : data::length_fields) json[length.name] = set.*length.field;
  return json;
}

Json setup_of(const study::SetupFigures& setup) {
  return {{"b", setup.b},
          {"zr", setup.zr},
          {"incl", setup.incl},
          {"wmid", setup.wmid},
          {"mean_valve", setup.mean_valve},
          {"ro_computed", setup.ro_computed},
          {"swing_front", setup.swing_front},
          {"swing_back", setup.swing_back}};
}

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
    const study::AngleReport& events = notch.events;
    Json json = {{"angle", events.angle},
                 {"maxdie", events.maxdie},
                 {"front", stroke(events.front)},
                 {"back", stroke(events.back)}};
    if (ovals && notch.revolution)
      json["oval"] = {{"piston", points(notch.revolution->posn_d)},
                      {"valve", points(notch.revolution->valtrav)}};
    notches.push_back(std::move(json));
  }
  return {{"set", set_of(results.set)}, {"setup", setup_of(results.setup)}, {"notches", notches}};
}

}  // namespace page
