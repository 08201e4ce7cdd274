#include "tune/tune_output.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "data/fields.h"
#include "data/visible_text.h"
#include "export/formats.h"
#include "export/json_text.h"

namespace tune {

namespace {

using json = nlohmann::ordered_json;

constexpr const char* nothing_better = "nothing better was found within the limits";

struct Change {
  const char* name;
  double old_value;
  double new_value;
};

std::vector<Change> changes_of(const data::locodata& from, const data::locodata& to) {
  std::vector<Change> changes;
  for (const data::LengthField& d : data::length_fields)
    if (from.*d.field != to.*d.field) changes.push_back({d.name, from.*d.field, to.*d.field});
  return changes;
}

double percent_change(const Change& change) {
  return change.old_value == 0 ? 0 : (change.new_value - change.old_value) / change.old_value * 100;
}

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

std::string notch_row(const char* label, const study::AngleReport& notch) {
  return printed("%-6s %9.3f%9.3f%9.1f %9.3f%9.3f%9.1f %9.3f", label, *notch.front.lead,
                 *notch.front.port, *notch.front.cutoff, *notch.back.lead, *notch.back.port,
                 *notch.back.cutoff, notch.maxdie);
}

// A notch as it was asked for: its angle, or its cut-off.
std::string notch_label(const study::AngleReport& notch) {
  if (notch.cutoff_target) return data::shortest(*notch.cutoff_target) + "%";
  return data::shortest(notch.angle);
}

// After the row of a notch found for its cut-off: the angle that gives it in that set.
std::string found_at(const study::AngleReport& notch) {
  return notch.cutoff_target ? printed("  at %.3f\xC2\xB0", notch.angle) : "";
}

std::string limits_line(const TuneOutcome& outcome, const TuneOptions& options) {
  std::string line =
      printed("limits: link swing at most %g degrees either side", options.max_swing);
  if (options.max_die)
    line += printed(", die displacement at most %g%s", *options.max_die,
                    data::after_length(options.unit).c_str());
  const Limits& limits = outcome.problem.limits;
  const std::vector<double>& notches = outcome.problem.definition.angles;
  std::string targets;
  for (std::size_t i = 0; i < notches.size(); ++i)
    if (limits.cutoff_target[i])
      targets += printed("%s %s: %.2f %%", targets.empty() ? "" : ",",
                         data::shortest(notches[i]).c_str(), *limits.cutoff_target[i]);
  if (!targets.empty())
    line +=
        printed(";\n        mean cut-off within %g points of%s", cutoff_tolerance, targets.c_str());
  return line + "\n";
}

// The limits the starting set breaks, by name.
std::vector<std::string> broken_limits(const TuneOutcome& outcome) {
  std::vector<std::string> names =
      limit_names(outcome.problem.limits, outcome.problem.definition.angles);
  const std::vector<double>& excess = outcome.start.excess;
  std::vector<std::string> broken;
  for (std::size_t i = 0; i < names.size() && i < excess.size(); ++i)
    if (!(excess[i] <= 0)) broken.push_back(names[i]);
  return broken;
}

json json_set(const data::locodata& set) {
  json object = {{"name", set.name}, {"piston", set.piston}};
  for (const data::LengthField& d : data::length_fields) object[d.name] = set.*d.field;
  return object;
}

json json_value(const std::optional<double>& value) { return value ? json(*value) : json(nullptr); }

json json_evaluation(const Evaluation& evaluation) {
  const study::Results& report = evaluation.report;
  json notches = json::array();
  for (const study::Notch& solved : report.notches) {
    const study::AngleReport& notch = solved.events;
    json row = json::object();
    if (notch.cutoff_target) row["cutoff_target"] = *notch.cutoff_target;
    row["angle"] = notch.angle;
    row["maxdie"] = notch.maxdie;
    for (auto [end, stroke] : {std::pair{"front", &notch.front}, std::pair{"back", &notch.back}})
      row[end] = {{"lead", json_value(stroke->lead)},
                  {"port", json_value(stroke->port)},
                  {"cutoff", json_value(stroke->cutoff)}};
    notches.push_back(row);
  }
  return {{"set", json_set(report.set)},
          {"swing_front", report.setup.swing_front},
          {"swing_back", report.setup.swing_back},
          {"ro_computed", report.setup.ro_computed},
          {"notches", notches},
          {"objective", evaluation.objective},
          {"terms",
           {{"cut", evaluation.terms.cut},
            {"lead", evaluation.terms.lead},
            {"die", evaluation.terms.die}}},
          {"within_limits", evaluation.acceptable()}};
}

}  // namespace

std::string tune_text(const TuneOutcome& outcome, const TuneOptions& options, bool saved) {
  const Evaluation& start = outcome.start;
  const data::locodata& set = start.report.set;
  std::ostringstream out;
  out << "Tuning " << data::visible_text(set.name) << ", "
      << (set.piston == -1 ? "slide valves" : "piston valves") << "; notches";
  for (const study::Notch& notch : start.report.notches) out << ' ' << notch_label(notch.events);
  out << "\n" << limits_line(outcome, options);
  if (!start.acceptable()) {
    out << "the starting set breaks";
    std::vector<std::string> broken = broken_limits(outcome);
    for (std::size_t i = 0; i < broken.size(); ++i) out << (i == 0 ? " " : ", ") << broken[i];
    out << "\n";
  }
  out << "\n";

  const Evaluation* tuned = outcome.tuned ? &*outcome.tuned : nullptr;
  if (!tuned) {
    out << nothing_better << "\n\n";
  } else {
    out << "Dimensions changed (in " << data::unit_words(options.unit) << "):\n";
    std::vector<Change> changes = changes_of(set, tuned->report.set);
    for (const Change& change : changes)
      out << printed("  %-4s %12.6f -> %12.6f  %+8.3f %%\n", change.name, change.old_value,
                     change.new_value, percent_change(change));
    if (changes.empty()) out << "  none\n";
    out << "\n";
  }

  out << "Lengths in " << data::unit_words(options.unit) << "; cut-off in percent of the stroke.\n";
  out << "                  |--------- front ---------| |---------- back ---------|\n";
  out << "   notch              lead     port  cut-off      lead     port  cut-off    maxdie\n";
  if (options.unit != data::Unit::none) {
    const char* l = data::unit_symbol(options.unit);
    out << printed("%8s  %-6s %9s%9s%9s %9s%9s%9s %9s\n", "deg", "", l, l, "%", l, l, "%", l);
  }
  for (std::size_t i = 0; i < start.report.notches.size(); ++i) {
    const study::AngleReport& from = start.report.notches[i].events;
    out << printed("%8s  ", notch_label(from).c_str()) << notch_row("start", from) << found_at(from)
        << "\n";
    if (tuned) {
      const study::AngleReport& to = tuned->report.notches[i].events;
      out << "          " << notch_row("tuned", to) << found_at(to) << "\n";
    }
  }
  out << "\n";
  out << printed("link swing, degrees:  start %.2f front, %.2f back",
                 start.report.setup.swing_front, start.report.setup.swing_back);
  if (tuned)
    out << printed(";  tuned %.2f front, %.2f back", tuned->report.setup.swing_front,
                   tuned->report.setup.swing_back);
  out << "\n";
  out << printed("objective (cut %g, lead %g, die %g):  start %.6g", options.weights.cut,
                 options.weights.lead, options.weights.die, start.objective);
  if (tuned) out << printed(";  tuned %.6g", tuned->objective);
  out << "\n";
  out << printed("%ld variant%s tried in %.2f s on %u thread%s\n", outcome.variants,
                 outcome.variants == 1 ? "" : "s", outcome.seconds, outcome.jobs,
                 outcome.jobs == 1 ? "" : "s");
  if (tuned && saved)
    out << "saved as \"" << options.save_title << "\" in " << data::visible_text(options.datafile)
        << "\n";
  else if (!options.save_title.empty() && !tuned)
    out << "nothing saved\n";
  return out.str();
}

std::string tune_json(const TuneOutcome& outcome, const TuneOptions& options, bool saved) {
  json document;
  if (options.unit != data::Unit::none) document["unit"] = data::unit_symbol(options.unit);
  document["found"] = outcome.tuned.has_value();
  if (!outcome.tuned) document["message"] = nothing_better;
  document["start"] = json_evaluation(outcome.start);
  document["tuned"] = outcome.tuned ? json_evaluation(*outcome.tuned) : json(nullptr);
  json changes = json::array();
  if (outcome.tuned)
    for (const Change& change : changes_of(outcome.start.report.set, outcome.tuned->report.set))
      changes.push_back({{"name", change.name},
                         {"old", change.old_value},
                         {"new", change.new_value},
                         {"percent", percent_change(change)}});
  document["changes"] = changes;
  json targets = json::array();
  const Limits& limits = outcome.problem.limits;
  const std::vector<study::Notch>& started = outcome.start.report.notches;
  for (std::size_t i = 0; i < limits.cutoff_target.size(); ++i) {
    // A notch found for its cut-off holds it by that search, at the angle it was found at.
    json target = json::object();
    if (i < started.size() && started[i].events.cutoff_target) {
      target["cutoff_target"] = *started[i].events.cutoff_target;
      target["angle"] = started[i].events.angle;
    } else {
      target["angle"] = outcome.problem.definition.angles[i];
    }
    target["mean_cutoff"] = json_value(limits.cutoff_target[i]);
    targets.push_back(target);
  }
  document["limits"] = {{"max_swing", limits.max_swing},
                        {"max_die", json_value(limits.max_die)},
                        {"cutoff_tolerance", cutoff_tolerance},
                        {"cutoff_targets", targets}};
  document["start_breaks"] = broken_limits(outcome);
  document["weights"] = {
      {"cut", options.weights.cut}, {"lead", options.weights.lead}, {"die", options.weights.die}};
  document["variants"] = outcome.variants;
  document["seconds"] = outcome.seconds;
  document["jobs"] = outcome.jobs;
  document["seed"] = options.seed;
  document["saved"] = saved ? json(options.save_title) : json(nullptr);
  return exports::json_text(document, 2) + "\n";
}

}  // namespace tune
