/*
 * Reads the JSON text of a request into a StudyRequest, throwing a RequestFault at the first thing
 * it cannot accept. Typed values go through the command line's own parsers, whose
 * std::invalid_argument is turned into a RequestFault, with the form's field named where it is
 * known. A design is read separately, field by field, and checked as a whole at the end. Later
 * steps may undo earlier ones: asking for the setup only clears the notches already read.
 */
#include "page/study_request.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "cli/angle_lists.h"
#include "cli/option_values.h"
#include "data/fields.h"
#include "data/set_check.h"
#include "data/shortest_number.h"

#include <cstring>

namespace page {

namespace {

using Json = nlohmann::json;

// The member `name` as text; empty when it is left out or null.
std::string text_member(const Json& request, const char* name) {
  auto member = request.find(name);
  if (member == request.end() || member->is_null()) return "";
  if (!member->is_string()) throw RequestFault(std::string(name) + " must be text");
  return member->get<std::string>();
}

// A length given as a number or as the text of a form's field (empty: `absent`).
double length_member(const Json& request, const char* name, const char* what, double absent) {
  // A JSON number is taken as it is, and only text goes to the command line's parser. Any other
  // type, such as a list, is refused by text_member.
  auto member = request.find(name);
  if (member != request.end() && member->is_number()) return member->get<double>();
  std::string text = text_member(request, name);
  if (text.empty()) return absent;
  try {
    return cli::length_value(text, what);
  } catch (const std::invalid_argument& fault) {
    throw RequestFault(fault.what());
  }
}

// The notches as numbers, or as the form's texts: a list whose items may be cut-offs
// ("25%") and a sweep, in angle or in cut-off.
void read_notches(const Json& request, study::Definition& definition) {
  // Two lists run side by side, entry k of both being the same notch. A cut-off puts 0 in angles
  // to hold its place, so "10" followed by "25%" gives angles 10 and 0, and targets unset and the
  // cut-off.
  std::vector<double>& angles = definition.angles;
  std::vector<std::optional<double>> targets;
  auto add = [&](const std::vector<cli::NotchItem>& items) {
    for (const cli::NotchItem& item : items) {
      angles.push_back(item.cutoff ? 0 : item.value);
      targets.push_back(item.cutoff ? std::optional(item.value) : std::nullopt);
    }
  };
  try {
    auto listed = request.find("angles");
    if (listed != request.end() && listed->is_array()) {
      for (const Json& angle : *listed) {
        if (!angle.is_number()) throw RequestFault("angles must be numbers", "angles");
        // As a typed angle is read, so that the refusal is the same.
        angles.push_back(
            cli::lift_arm_angle_value(data::shortest(angle.get<double>()), "lift-arm angle"));
      }
      if (angles.empty()) throw RequestFault("angles needs at least one angle", "angles");
      // Adds an unset target for each listed angle. Without this a sweep of cut-offs that follows
      // would be matched to the wrong notches: after three angles its first target must be the
      // fourth entry.
      targets.resize(angles.size());
    } else if (std::string text = text_member(request, "angles"); !text.empty()) {
      add(cli::notch_list({text}));
    }
    // The sweep is added to the list and does not replace it, so a request with both has the
    // notches of both, the list's first.
    if (std::string sweep = text_member(request, "sweep"); !sweep.empty())
      add(cli::notch_sweep(sweep));
  } catch (const std::invalid_argument& fault) {
    throw RequestFault(fault.what(), "angles");
  }
  // With no notch asked for, a single one at angle 0 is studied.
  if (angles.empty()) angles.push_back(0);
  // The targets are handed over whole, unset ones included, as soon as one notch is a cut-off.
  // Otherwise they stay empty, which is how later code sees that there is none.
  for (const std::optional<double>& target : targets)
    if (target) definition.cutoff_targets = targets;
}

std::optional<gear::RoCriterion> ro_criterion(const Json& request) {
  std::string criterion = text_member(request, "ro_criterion");
  if (criterion.empty()) return std::nullopt;
  if (criterion == "total") return gear::RoCriterion::total;
  if (criterion == "half") return gear::RoCriterion::half;
  throw RequestFault("ro_criterion is total or half, not \"" + criterion + "\"");
}

bool flag_member(const Json& request, const char* name) {
  auto member = request.find(name);
  if (member == request.end() || member->is_null()) return false;
  if (!member->is_boolean()) throw RequestFault(std::string(name) + " must be true or false");
  return member->get<bool>();
}

Wanted wanted(const Json& request) {
  Wanted wanted;
  if (auto render = request.find("render"); render != request.end() && !render->is_null()) {
    if (!render->is_array()) throw RequestFault("render must be a list");
    for (const Json& item : *render) {
      std::string what = item.is_string() ? item.get<std::string>() : "";
      // An item that is not text has become an empty name, which matches nothing, so the null
      // pointer covers both a wrong type and an unknown name. Naming a format twice does no harm.
      bool* flag = what == "text"   ? &wanted.text
                   : what == "csv"  ? &wanted.csv
                   : what == "json" ? &wanted.json
                   : what == "svg"  ? &wanted.svg
                                    : nullptr;
      if (!flag) throw RequestFault("render takes text, csv, json and svg, not " + item.dump());
      *flag = true;
    }
  }
  wanted.ovals = flag_member(request, "ovals");
  wanted.poses = flag_member(request, "poses");
  wanted.drawing = flag_member(request, "drawing");
  wanted.fields = flag_member(request, "fields");
  return wanted;
}

}  // namespace

namespace {

// A title as the data file keeps it: one word (no blank or control character) of 1 to 19
// bytes.
std::string title_fault(const std::string& title) {
  if (title.empty()) return "the title is empty; give it one word";
  // The size is counted in bytes, so a letter that takes two bytes in UTF-8 counts twice.
  if (title.size() > 19)
    return "the title is " + std::to_string(title.size()) + " characters; at most 19 are kept";
  // Read as unsigned, because where char is signed the bytes from 128 up would be negative and
  // would pass for control characters.
  for (unsigned char c : title)
    if (c <= ' ' || c == 127) return "the title must be one word, with no blank";
  return "";
}

}  // namespace

data::locodata read_design(const nlohmann::json& design) {
  if (!design.is_object()) throw RequestFault("design must be an object");
  // Starts with everything zero, so the bytes of the name after the title stay nul when only the
  // title's own are copied.
  data::locodata set{};
  std::string title = text_member(design, "title");
  if (std::string fault = title_fault(title); !fault.empty()) throw RequestFault(fault, "title");
  std::memcpy(set.name, title.data(), title.size());
  auto piston = design.find("piston");
  // The type is tested before the value is read as an int. A value of 1.0 is refused, as JSON
  // holds it as a floating number.
  if (piston == design.end() || !piston->is_number_integer() ||
      (piston->get<int>() != 1 && piston->get<int>() != -1))
    throw RequestFault("the valve type is 1 (piston valves) or -1 (slide valves)", "piston");
  set.piston = static_cast<std::int16_t>(piston->get<int>());
  for (const data::LengthField& field : data::length_fields) {
    // A missing key has to be caught here, since length_member would give 0 for it. A null or an
    // empty text does read as 0 and goes on to the check of the whole set.
    if (!design.contains(field.name))
      throw RequestFault(std::string(field.name) + " is missing", field.name);
    try {
      set.*field.field = length_member(design, field.name, field.name, 0);
    } catch (const RequestFault& fault) {
      // Thrown again with the field's name, which length_member does not attach, so that the form
      // can show where the fault lies.
      throw RequestFault(fault.what(), field.name);
    }
  }
  if (std::string fault = data::length_fault(set); !fault.empty()) {
    // The first word of the message is taken as the field at fault, so the messages of
    // length_fault have to begin with the field's name.
    std::string name = fault.substr(0, fault.find(' '));
    throw RequestFault(fault, name);
  }
  return set;
}

StudyRequest read_study_request(const std::string& json) {
  // With the last argument false the parser returns a discarded value on bad text and does not
  // throw, so broken JSON and JSON that is no object share one message.
  Json request = Json::parse(json, nullptr, false);
  if (request.is_discarded() || !request.is_object())
    throw RequestFault("the request is not a JSON object");
  StudyRequest study;
  study.datafile = text_member(request, "datafile");
  study.set = text_member(request, "set");
  if (auto design = request.find("design"); design != request.end() && !design->is_null())
    study.design = read_design(*design);
  if (!study.set.empty() && study.datafile.empty())
    throw RequestFault("a set is chosen from a data file, and none was given");
  read_notches(request, study.definition);
  study.definition.ro_criterion = ro_criterion(request);
  study.files = read_motion_files(request);
  study.definition.exhaust_lap = length_member(request, "exhaust_lap", "exhaust lap", 0);
  if (std::string unit = text_member(request, "unit"); !unit.empty()) {
    std::optional<data::Unit> named = data::unit_of_symbol(unit);
    if (!named) throw RequestFault("unit is in or mm, not \"" + unit + "\"");
    study.unit = *named;
  }
  study.definition.jobs = 1;  // the page's engine runs on the thread of its worker
  study.wanted = wanted(request);
  // Set only when given, so that leaving it out keeps the default of Definition; flag_member alone
  // would turn it into false.
  if (auto full = request.find("full_gear"); full != request.end() && !full->is_null())
    study.definition.full_gear = flag_member(request, "full_gear");
  study.definition.every_notch = flag_member(request, "each_notch");
  // Has to follow read_notches, which puts in an angle of 0 when none is given. Both lists are
  // cleared together, as they match entry by entry. The notches have been read by then, so a bad
  // one is still refused.
  if (flag_member(request, "setup_only")) {
    study.definition.angles.clear();
    study.definition.cutoff_targets.clear();
  }
  return study;
}

}  // namespace page
