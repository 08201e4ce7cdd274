/*
 * Renders a finished tuning run as a text report or as a JSON document, from the same outcome and
 * options, without changing either. tune_text and tune_json are the two ways in; the helpers above
 * them build single rows, cells and objects. Both formats depend on the layout of a report's
 * notches: the first balanced() entries are the notches being balanced, and the rest are angles at
 * the starting set's full gear, kept for the limits. Both also branch on whether outcome.tuned
 * holds a set, since a run may find nothing better or be stopped before it does.
 */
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
#include "tune/run_echo.h"

namespace tune {

namespace {

using json = nlohmann::ordered_json;

constexpr const char* nothing_better = "nothing better was found within the limits";

struct Change {
  const char* name;
  double old_value;
  double new_value;
};

// Lists the lengths that differ, in the order of data::length_fields. It goes over the whole table
// and not just the varied dimensions, so a length that moved for another reason shows up too. The
// comparison is exact: a difference too small to print still makes an entry.
std::vector<Change> changes_of(const data::locodata& from, const data::locodata& to) {
  std::vector<Change> changes;
  for (const data::LengthField& d : data::length_fields)
    if (from.*d.field != to.*d.field) changes.push_back({d.name, from.*d.field, to.*d.field});
  return changes;
}

// A start of 0 gives 0 rather than a division by zero. From 20 to 21 is 5. The divisor keeps its
// sign, so from -2 to -1 is -50, a shrinking in size.
double percent_change(const Change& change) {
  return change.old_value == 0 ? 0 : (change.new_value - change.old_value) / change.old_value * 100;
}

// The attribute has the compiler check the arguments against the format, so a std::string has to
// be passed as c_str(). A result longer than 511 characters is cut there, which is why longer
// texts are put together from several calls.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

// One row of figures, front stroke then back. The widths have to agree with the heading lines and
// the line of units in tune_text. The six stroke figures must be present; json_notch is the one
// that writes a missing figure as null.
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

// The caller passes the separator and line break as part of figure, so a band that is off leaves
// nothing behind in the line. A reach of 2 around 31.25 reads: within 2 degrees of 31.250.
std::string band_text(const char* figure, const std::optional<Band>& band) {
  if (!band) return "";
  return printed("%s within %g degrees of %.3f", figure, band->reach, band->centre);
}

const char* gear_word(study::Direction direction) {
  return direction == study::Direction::forward ? "forward" : "backward";
}

// Builds the paragraph of limits in force, leaving out those that are lifted. The swing and the
// die displacement come from the options as given; the others come from outcome.problem.limits,
// where a limit relative to the start has become a definite figure.
std::string limits_line(const TuneOutcome& outcome, const TuneOptions& options) {
  const Limits& limits = outcome.problem.limits;
  const std::string unit = data::after_length(options.unit);
  std::string line =
      printed("limits: link swing at most %g degrees either side", options.max_swing);
  if (options.max_die)
    line += printed(", die displacement at most %g%s", *options.max_die, unit.c_str());
  line += band_text(";\n        mid-gear lift arm", limits.mid_gear);
  line += band_text(";\n        inclination", limits.inclination);
  const std::vector<double>& notches = outcome.problem.definition.angles;
  // The targets are gathered first so that the heading appears only if there is at least one. The
  // first piece starts with a space and later ones with a comma and a space, which gives: of 25:
  // 72.50 %, 15: 50.00 %.
  std::string targets;
  for (std::size_t i = 0; i < limits.balanced(); ++i)
    if (limits.cutoff_target[i])
      targets += printed("%s %s: %.2f %%", targets.empty() ? "" : ",",
                         data::shortest(notches[i]).c_str(), *limits.cutoff_target[i]);
  if (!targets.empty())
    line +=
        printed(";\n        mean cut-off within %g points of%s", cutoff_tolerance, targets.c_str());
  std::string full;
  for (const HeldFullGear& held : limits.full_gear)
    if (held.min_cutoff)
      full += printed("%s %.2f %% %s (at %.3f)", full.empty() ? "" : ",", *held.min_cutoff,
                      gear_word(held.direction), held.angle);
  if (!full.empty()) line += ";\n        full-gear mean cut-off at least" + full;
  if (limits.min_lead)
    line += printed(";\n        lead at least %.3g %% of the lap at every notch and at full gear",
                    *limits.min_lead);
  if (limits.min_port)
    line += printed(";\n        port opening at full gear at least %g%s", *limits.min_port,
                    unit.c_str());
  return line + "\n";
}

json json_set(const data::locodata& set) {
  json object = {{"name", set.name}, {"piston", set.piston}};
  for (const data::LengthField& d : data::length_fields) object[d.name] = set.*d.field;
  return object;
}

json json_value(const std::optional<double>& value) { return value ? json(*value) : json(nullptr); }

// cutoff_target appears only for a notch asked for by its cut-off; angle is then the one found for
// it in this set.
json json_notch(const study::AngleReport& notch) {
  json row = json::object();
  if (notch.cutoff_target) row["cutoff_target"] = *notch.cutoff_target;
  row["angle"] = notch.angle;
  row["maxdie"] = notch.maxdie;
  for (auto [end, stroke] : {std::pair{"front", &notch.front}, std::pair{"back", &notch.back}})
    row[end] = {{"lead", json_value(stroke->lead)},
                {"port", json_value(stroke->port)},
                {"cutoff", json_value(stroke->cutoff)}};
  return row;
}

// Null when there is no full-gear result at all. A gear that was not found still gets an entry,
// with the reason under why in place of the figures, so a reader has to test found first.
json json_full_gear(const std::optional<study::FullGears>& full) {
  if (!full) return nullptr;
  json gears = json::object();
  for (const study::FullGear* gear : {&full->forward, &full->backward}) {
    json one = {{"found", gear->found}};
    if (gear->found) {
      one["angle"] = gear->angle;
      one["front_cutoff"] = gear->front_cutoff;
      one["back_cutoff"] = gear->back_cutoff;
      one["mean_cutoff"] = gear->mean_cutoff;
    } else {
      one["why"] = gear->why;
    }
    gears[gear_word(gear->direction)] = one;
  }
  return gears;
}

// Writes one set with its figures, for the start and the tuned set alike. own_full_gear is the
// full gear found for this very set, whereas held_full_gear takes the report's rows at the
// starting set's full gear; the two can differ for the tuned set.
json json_evaluation(const Evaluation& evaluation, const TuneProblem& problem,
                     const std::optional<study::FullGears>& own_full_gear) {
  const study::Results& report = evaluation.report;
  std::size_t balanced = problem.limits.balanced();
  json notches = json::array(), held = json::array();
  for (std::size_t i = 0; i < report.notches.size(); ++i)
    (i < balanced ? notches : held).push_back(json_notch(report.notches[i].events));
  return {{"set", json_set(report.set)},
          {"swing_front", report.setup.swing_front},
          {"swing_back", report.setup.swing_back},
          {"mid_gear_lift_arm", report.setup.wmid},
          {"inclination", report.setup.incl},
          {"ro_computed", report.setup.ro_computed},
          {"full_gear", json_full_gear(own_full_gear)},
          {"notches", notches},
          {"held_full_gear", held},
          {"balance", evaluation.balance},
          {"nearness", evaluation.nearness},
          {"objective", evaluation.objective},
          {"terms",
           {{"cut", evaluation.terms.cut},
            {"lead", evaluation.terms.lead},
            {"die", evaluation.terms.die}}},
          {"within_limits", evaluation.acceptable()}};
}

const char* pinned_words(Pinned pinned) {
  return pinned == Pinned::upper   ? "at upper bound"
         : pinned == Pinned::lower ? "at lower bound"
                                   : "";
}

// Builds two lists in step: names for reading, and ranges joined by bare commas to form one
// --range list. With no dimension on an edge it returns nothing, not even a line break.
std::string pinned_line(const std::vector<DimensionEnd>& ends) {
  std::string names, ranges;
  for (const DimensionEnd& end : ends)
    if (end.pinned != Pinned::no) {
      names += (names.empty() ? "" : ", ") + end.dimension->name;
      ranges += (ranges.empty() ? "" : ",") + widened_range(end);
    }
  if (names.empty()) return "";
  return "  " + names + " ended on the edge of the range; to let them go further: --range " +
         ranges + "\n";
}

// Joins two lists by name: the lengths that changed and the ends of the dimensions searched. A
// changed length without an entry among the ends gets no mark.
std::string dimensions_text(const TuneOutcome& outcome, const TuneOptions& options,
                            const Evaluation& tuned) {
  const data::locodata& from = outcome.start.report.set;
  std::vector<DimensionEnd> ends = dimension_ends(outcome.problem, tuned.report.set);
  std::ostringstream out;
  out << "Dimensions changed (in " << data::unit_words(options.unit) << "):\n";
  std::vector<Change> changes = changes_of(from, tuned.report.set);
  for (const Change& change : changes) {
    std::string mark;
    for (const DimensionEnd& end : ends)
      if (end.dimension->name == change.name && end.pinned != Pinned::no)
        mark = std::string("  ") + pinned_words(end.pinned);
    out << printed("  %-4s %12.6f -> %12.6f  %+8.3f %%%s\n", change.name, change.old_value,
                   change.new_value, percent_change(change), mark.c_str());
  }
  if (changes.empty()) out << "  none\n";
  out << pinned_line(ends) << "\n";
  return out.str();
}

// A notch's rows, start and tuned.
void notch_rows(std::ostringstream& out, const std::string& label, const study::AngleReport& from,
                const study::AngleReport* to) {
  out << printed("%8s  ", label.c_str()) << notch_row("start", from) << found_at(from) << "\n";
  // Ten spaces take the place of the label, eight wide plus two, to keep the tuned row under the
  // start row.
  if (to) out << "          " << notch_row("tuned", *to) << found_at(*to) << "\n";
}

// A dash means there is no full-gear result for the set; none means that the search for this
// gear's full-gear position found nothing.
std::string full_gear_cell(const std::optional<study::FullGears>& full,
                           study::Direction direction) {
  if (!full) return "-";
  const study::FullGear& gear = full->of(direction);
  if (!gear.found) return "none";
  return printed("%.3f: %.1f/%.1f, mean %.1f", gear.angle, gear.front_cutoff, gear.back_cutoff,
                 gear.mean_cutoff);
}

std::string setup_text(const TuneOutcome& outcome, const Evaluation* tuned) {
  const study::SetupFigures& from = outcome.start.report.setup;
  const study::SetupFigures* to = tuned ? &tuned->report.setup : nullptr;
  std::ostringstream out;
  auto row = [&](const char* what, const std::string& start, const std::string& end) {
    if (to)
      out << printed("%-34s %-30s %s\n", what, start.c_str(), end.c_str());
    else
      out << printed("%-34s %s\n", what, start.c_str());
  };
  row("", "start", "tuned");
  // The arguments are evaluated before row runs, so the test for a null to is needed here as well
  // as inside row.
  row("mid-gear lift arm, degrees", printed("%.3f", from.wmid),
      to ? printed("%.3f", to->wmid) : "");
  row("inclination of gear, degrees", printed("%.3f", from.incl),
      to ? printed("%.3f", to->incl) : "");
  row("link swing front/back, degrees", printed("%.2f/%.2f", from.swing_front, from.swing_back),
      to ? printed("%.2f/%.2f", to->swing_front, to->swing_back) : "");
  for (study::Direction direction : {study::Direction::forward, study::Direction::backward})
    row(printed("full gear %s: angle, cut-off", gear_word(direction)).c_str(),
        full_gear_cell(outcome.start_full_gear, direction),
        full_gear_cell(outcome.tuned_full_gear, direction));
  return out.str();
}

}  // namespace

// Writes the report from top to bottom: the run and its limits, the changed lengths, the table of
// notches, the setup and the closing figures. saved tells whether the caller has already stored
// the tuned set; nothing is stored here.
std::string tune_text(const TuneOutcome& outcome, const TuneOptions& options, bool saved) {
  const Evaluation& start = outcome.start;
  const data::locodata& set = start.report.set;
  const std::size_t balanced = outcome.problem.limits.balanced();
  std::ostringstream out;
  out << "Tuning " << data::visible_text(set.name) << ", "
      << (set.piston == -1 ? "slide valves" : "piston valves") << "; notches";
  for (std::size_t i = 0; i < balanced; ++i)
    out << ' ' << notch_label(start.report.notches[i].events);
  out << "\n" << limits_line(outcome, options);
  if (!start.acceptable())
    out << "the starting set breaks " << list_text(broken_limits(outcome.problem, outcome.start))
        << "\n";
  out << "options: " << shell_words(resolved_options(outcome, options)) << "\n";
  if (outcome.stopped)
    out << "stopped early (Ctrl-C): "
        << (outcome.tuned ? "the best set found so far"
                          : "no set within the limits was found before the stop")
        << "\n";
  out << "\n";

  const Evaluation* tuned = outcome.tuned ? &*outcome.tuned : nullptr;
  // A stopped run has already said above that it has no set, so this message is for a search that
  // ran to its end. on_grid must go with a grain being set, since the grain is dereferenced here.
  if (!tuned && !outcome.stopped)
    out << nothing_better
        << (outcome.on_grid ? " on the grid of " + data::shortest(*options.grain) : "") << "\n\n";
  if (tuned) {
    out << dimensions_text(outcome, options, *tuned);
    if (outcome.on_grid) {
      out << "on a grid of " << data::shortest(*options.grain) << data::after_length(options.unit)
          << " (" << outcome.grain_variants << " variants of the search on the grid)";
      if (!outcome.grid_breaks.empty())
        out << "; no set on the grid near the answer keeps every limit: this, the best there, "
               "breaks "
            << list_text(outcome.grid_breaks);
      out << "\n\n";
    }
  }

  out << "Lengths in " << data::unit_words(options.unit) << "; cut-off in percent of the stroke.\n";
  out << "                  |--------- front ---------| |---------- back ---------|\n";
  out << "   notch              lead     port  cut-off      lead     port  cut-off    maxdie\n";
  if (options.unit != data::Unit::none) {
    const char* l = data::unit_symbol(options.unit);
    out << printed("%8s  %-6s %9s%9s%9s %9s%9s%9s %9s\n", "deg", "", l, l, "%", l, l, "%", l);
  }
  const auto& from_notches = start.report.notches;
  // The tuned report is read with the start's index, so both must hold the same notches in the
  // same order.
  for (std::size_t i = 0; i < from_notches.size(); ++i) {
    if (i == balanced) out << "  at the starting set's full gear, held there for the limits:\n";
    const study::AngleReport* to = tuned ? &tuned->report.notches[i].events : nullptr;
    std::string label = i < balanced ? notch_label(from_notches[i].events)
                                     : printed("%.3f", from_notches[i].events.angle);
    notch_rows(out, label, from_notches[i].events, to);
  }
  out << "\n" << setup_text(outcome, tuned) << "\n";
  // A set that breaks a limit, as a grid answer may, gets no list of binding limits.
  if (tuned && tuned->acceptable())
    out << "limits binding in the tuned set: " << list_text(binding_limits(outcome.problem, *tuned))
        << "\n";
  const Weights& w = options.weights;
  out << printed("balance (cut %g, lead %g, die %g; fwd %g, back %g):  start %.6g", w.cut, w.lead,
                 w.die, w.forward, w.backward, start.balance);
  if (tuned) out << printed(";  tuned %.6g", tuned->balance);
  out << "\n";
  if (tuned) out << printed("nearness (near %g):  tuned %.6g\n", w.near, tuned->nearness);
  out << printed("%ld variant%s tried in %.2f s on %u thread%s\n", outcome.variants,
                 outcome.variants == 1 ? "" : "s", outcome.seconds, outcome.jobs,
                 outcome.jobs == 1 ? "" : "s");
  // Three endings: the set was saved, a save was asked for but there was no set, or there is a set
  // and no title. In the last case the command to save is offered only if the grid answer breaks
  // no limit.
  if (tuned && saved)
    out << "saved as \"" << options.save_title << "\" in " << data::visible_text(save_file(options))
        << "\n";
  else if (!options.save_title.empty() && !tuned)
    out << "nothing saved\n";
  else if (tuned && options.save_title.empty() && outcome.grid_breaks.empty())
    out << "to save it: " << save_command(options) << "\n";
  return out.str();
}

// Gives programs much the same content as the text report. Keys such as tuned and binding stay in
// place with null when there is nothing to tell, while message, unit and the grid figures are left
// out.
std::string tune_json(const TuneOutcome& outcome, const TuneOptions& options, bool saved) {
  json document;
  if (options.unit != data::Unit::none) document["unit"] = data::unit_symbol(options.unit);
  document["found"] = outcome.tuned.has_value();
  document["stopped_early"] = outcome.stopped;
  if (!outcome.tuned && !outcome.stopped) document["message"] = nothing_better;
  document["options"] = resolved_options(outcome, options);
  document["start"] = json_evaluation(outcome.start, outcome.problem, outcome.start_full_gear);
  document["tuned"] =
      outcome.tuned ? json_evaluation(*outcome.tuned, outcome.problem, outcome.tuned_full_gear)
                    : json(nullptr);
  json changes = json::array(), dimensions = json::array();
  if (outcome.tuned) {
    for (const Change& change : changes_of(outcome.start.report.set, outcome.tuned->report.set))
      changes.push_back({{"name", change.name},
                         {"old", change.old_value},
                         {"new", change.new_value},
                         {"percent", percent_change(change)}});
    for (const DimensionEnd& end : dimension_ends(outcome.problem, outcome.tuned->report.set)) {
      json one = {{"name", end.dimension->name},
                  {"low", end.dimension->bounds.low},
                  {"high", end.dimension->bounds.high},
                  {"start", end.start},
                  {"tuned", end.tuned},
                  {"pinned", end.pinned == Pinned::upper   ? json("upper")
                             : end.pinned == Pinned::lower ? json("lower")
                                                           : json(nullptr)}};
      if (end.pinned != Pinned::no) one["widen"] = widened_range(end);
      dimensions.push_back(one);
    }
  }
  document["changes"] = changes;
  document["dimensions"] = dimensions;
  json targets = json::array();
  const Limits& limits = outcome.problem.limits;
  const std::vector<study::Notch>& started = outcome.start.report.notches;
  for (std::size_t i = 0; i < limits.balanced(); ++i) {
    // A notch found for its cut-off holds it by that search, at the angle it was found at.
    json target = json::object();
    // For a cut-off notch, read_notches stores 0 as the angle, so the angle is taken from the
    // start's report, where it was found. The size is tested before the index is used.
    if (i < started.size() && started[i].events.cutoff_target) {
      target["cutoff_target"] = *started[i].events.cutoff_target;
      target["angle"] = started[i].events.angle;
    } else {
      target["angle"] = outcome.problem.definition.angles[i];
    }
    target["mean_cutoff"] = json_value(limits.cutoff_target[i]);
    targets.push_back(target);
  }
  json held = json::array();
  for (const HeldFullGear& gear : limits.full_gear)
    held.push_back({{"direction", gear_word(gear.direction)},
                    {"angle", gear.angle},
                    {"min_mean_cutoff", json_value(gear.min_cutoff)}});
  // The inner pairs of a string and a value make the library build an object here, not an array.
  auto band = [](const std::optional<Band>& b) {
    return b ? json{{"centre", b->centre}, {"reach", b->reach}} : json(nullptr);
  };
  document["limits"] = {{"max_swing", limits.max_swing},
                        {"max_die", json_value(limits.max_die)},
                        {"cutoff_tolerance", cutoff_tolerance},
                        {"cutoff_targets", targets},
                        {"mid_gear_lift_arm", band(limits.mid_gear)},
                        {"inclination", band(limits.inclination)},
                        {"min_lead", json_value(limits.min_lead)},
                        {"min_port_opening", json_value(limits.min_port)},
                        {"full_gear", held}};
  document["start_breaks"] = broken_limits(outcome.problem, outcome.start);
  // Null means that there is no set within the limits to judge; an empty list would mean that such
  // a set touches none of them.
  document["binding"] = outcome.tuned && outcome.tuned->acceptable()
                            ? json(binding_limits(outcome.problem, *outcome.tuned))
                            : json(nullptr);
  const Weights& w = options.weights;
  document["weights"] = {{"cut", w.cut},     {"lead", w.lead},     {"die", w.die},
                         {"fwd", w.forward}, {"back", w.backward}, {"near", w.near}};
  document["grain"] = json_value(options.grain);
  if (options.grain) {
    document["grain_variants"] = outcome.grain_variants;
    document["grid_breaks"] = outcome.grid_breaks;
  }
  document["variants"] = outcome.variants;
  document["seconds"] = outcome.seconds;
  document["jobs"] = outcome.jobs;
  document["seed"] = options.seed;
  // The title doubles as the sign of a save, so a reader tests for null rather than false.
  document["saved"] = saved ? json(options.save_title) : json(nullptr);
  return exports::json_text(document, 2) + "\n";
}

}  // namespace tune
