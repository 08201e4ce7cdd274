/*
 * Turns the figures of a study into a text table, CSV or JSON, as strings to be joined in the
 * order head, rows, tail. format_head, format_row and format_tail pick the helper for the format,
 * and format_report runs them over finished results. The same `targets` must go to the head and to
 * the rows, or titles and columns no longer match. TableNotes gathers the rows that miss a cut-off
 * as they pass, so it must be fed before the tail is made.
 */
#include "export/formats.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "data/fields.h"
#include "data/visible_text.h"
#include "export/json_text.h"

namespace exports {

namespace {

using Field = std::optional<double> study::StrokeEvents::*;

// Ties a printed name to a member of StrokeEvents, so that CSV titles, CSV values and JSON keys
// share one list and its order. text_head and text_row spell their columns out by hand and need
// their own change for a new event.
struct Column {
  const char* name;
  Field field;
};

constexpr Column stroke_columns[] = {
    {"lead", &study::StrokeEvents::lead},
    {"port", &study::StrokeEvents::port},
    {"cutoff", &study::StrokeEvents::cutoff},
    {"release", &study::StrokeEvents::release},
    {"compression", &study::StrokeEvents::compression},
};

// Right-aligns the number, or a '-' for a missing one: fixed(12.34, 9, 1) gives five blanks and
// 12.3. The width is a minimum, so a number too long for it pushes the rest of its row to the
// right.
std::string fixed(std::optional<double> value, int width, int decimals) {
  char text[64];
  if (value)
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, *value);
  else
    std::snprintf(text, sizeof text, "%*s", width, "-");
  return text;
}

nlohmann::ordered_json json_value(std::optional<double> value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string never_opens(const char* port) {
  return std::string("the valve never opens ") + port + " port";
}

// ordered_json keeps the order of insertion, so "why" lands straight after "cutoff". It hangs on
// port_opens, not on the cut-off being empty.
nlohmann::ordered_json json_stroke(const study::StrokeEvents& events, const char* end) {
  nlohmann::ordered_json stroke = nlohmann::ordered_json::object();
  for (const Column& column : stroke_columns) {
    stroke[column.name] = json_value(events.*column.field);
    if (column.field == &study::StrokeEvents::cutoff && !events.port_opens)
      stroke["why"] = never_opens((std::string("the ") + end).c_str());
  }
  return stroke;
}

}  // namespace

namespace {

// A gear's full gear as the setup figures give it: its angle and the cut-offs there, or why
// it has none.
std::string full_gear_line(const char* direction, const study::FullGear& full) {
  char line[256];
  if (!full.found) return std::string("full gear ") + direction + ": none (" + full.why + ")\n";
  std::snprintf(line, sizeof line,
                "full gear %s %.3f degrees: cut-off %.1f front, %.1f back, mean %.1f\n", direction,
                full.angle, full.front_cutoff, full.back_cutoff, full.mean_cutoff);
  return line;
}

// The column of the targets: "     25% → " takes as many columns of the screen as eleven
// blanks, the arrow being one.
constexpr int target_width = 8;

// printf counts a width in bytes and the arrow is three bytes of UTF-8, so it is added after the
// padded part. Seven columns of number, the '%' and the arrow between two blanks make eleven.
std::string text_target(const study::AngleReport& angle) {
  char text[64];
  if (!angle.cutoff_target) return std::string(target_width + 3, ' ');
  std::snprintf(text, sizeof text, "%*s%%", target_width - 1,
                data::shortest(*angle.cutoff_target).c_str());
  return text + std::string(" \xE2\x86\x92 ");
}

std::string text_head(const data::locodata& set, const study::SetupFigures& setup, data::Unit unit,
                      bool targets) {
  std::string out;
  char line[256];
  const std::string u = data::after_length(unit);
  out += "Walschaerts valve gear: ";
  out += data::visible_text(set.name);
  out += ", ";
  out += set.piston == -1 ? "slide valves" : "piston valves";
  out += "\n";
  std::snprintf(line, sizeof line,
                "return crank %s main crank by %.3f degrees; centre of curvature of link to r "
                "%.3f%s\n",
                set.piston == -1 ? "leads" : "follows", setup.b < 0 ? -setup.b : setup.b, setup.zr,
                u.c_str());
  out += line;
  std::snprintf(line, sizeof line,
                "inclination of gear %.3f degrees; mid-gear lift arm %.3f degrees; mean valve "
                "position %.3f%s\n",
                setup.incl, setup.wmid, setup.mean_valve, u.c_str());
  out += line;
  std::snprintf(line, sizeof line, "eccentric rod ro %.3f%s (%s); lap %.3f%s, port width %.3f%s\n",
                set.ro, u.c_str(), setup.ro_computed ? "computed" : "as given", set.lap, u.c_str(),
                set.pw, u.c_str());
  out += line;
  std::snprintf(line, sizeof line,
                "link swing over a revolution %.2f degrees front, %.2f degrees back\n",
                setup.swing_front, setup.swing_back);
  out += line;
  if (setup.full_gear) {
    out += full_gear_line("forward", setup.full_gear->forward);
    out += full_gear_line("backward", setup.full_gear->backward);
  }
  out += std::string("Lengths in ") + data::unit_words(unit) +
         "; cut-off, release and compression in percent of the stroke in which they happen.\n\n";
  // Eleven blanks, the width text_target puts before a row. The title and unit literals below are
  // eleven wide too, with the unit's '%' in the eighth column, under which the targets' own '%'
  // falls.
  std::string margin = targets ? std::string(target_width + 3, ' ') : "";
  out += margin +
         "           |------------- front of cylinder -------------|"
         "|-------------- back of cylinder -------------|\n";
  out += (targets ? "  target   " : "") +
         std::string(
             "    angle      lead     port  cut-off  release   compr.      lead     port  cut-off"
             "  release   compr.   maxdie\n");
  if (unit != data::Unit::none) {
    const char* l = data::unit_symbol(unit);
    // The widths must follow text_row: 9 and a blank, five of 9 and a blank for each end, then 8,
    // which makes 110 columns.
    std::snprintf(line, sizeof line, "%9s %9s%9s%9s%9s%9s %9s%9s%9s%9s%9s %8s\n", "deg", l, l, "%",
                  "%", "%", l, l, "%", "%", "%", l);
    out += (targets ? "       %   " : "") + std::string(line);
  }
  return out;
}

std::string text_row(const study::AngleReport& angle, bool targets) {
  std::string out = (targets ? text_target(angle) : "") + fixed(angle.angle, 9, 3) + " ";
  for (const study::StrokeEvents* stroke : {&angle.front, &angle.back}) {
    out += fixed(stroke->lead, 9, 3) + fixed(stroke->port, 9, 3) + fixed(stroke->cutoff, 9, 1) +
           fixed(stroke->release, 9, 1) + fixed(stroke->compression, 9, 1) + " ";
  }
  return out + fixed(angle.maxdie, 8, 3) + "\n";
}

std::string csv_head(bool targets) {
  std::string out = targets ? "cutoff_target,angle" : "angle";
  for (const char* end : {"front", "back"})
    for (const Column& column : stroke_columns) out += std::string(",") + end + "_" + column.name;
  return out + ",maxdie\n";
}

std::string csv_row(const study::AngleReport& angle, bool targets) {
  std::string out;
  if (targets) out = (angle.cutoff_target ? data::shortest(*angle.cutoff_target) : "") + ",";
  out += data::shortest(angle.angle);
  for (const study::StrokeEvents* stroke : {&angle.front, &angle.back})
    for (const Column& column : stroke_columns) {
      // The comma goes in before the test, so a missing event leaves an empty field and the later
      // values stay under their titles.
      out += ',';
      if (auto value = stroke->*column.field) out += data::shortest(*value);
    }
  return out + ',' + data::shortest(angle.maxdie) + '\n';
}

// This library makes an object, not an array, of a list of pairs that each start with a string.
// "angle" is there in both cases, null when there is no full gear.
nlohmann::ordered_json json_full_gear(const study::FullGear& full) {
  if (!full.found) return {{"angle", nullptr}, {"why", full.why}};
  return {{"angle", full.angle},
          {"front_cutoff", full.front_cutoff},
          {"back_cutoff", full.back_cutoff},
          {"mean_cutoff", full.mean_cutoff}};
}

// The document is {"set": ..., "setup": ..., "angles": [...]}, laid out as a whole
// document dumped with an indent of 2 would be, written a piece at a time.
std::string json_head(const data::locodata& set, const study::SetupFigures& setup,
                      data::Unit unit) {
  // Set and setup go in whatever the unit, so the object is never empty: there is a closing brace
  // to cut off below, and the comma before "angles" has a member in front of it.
  nlohmann::ordered_json document;
  if (unit != data::Unit::none) document["unit"] = data::unit_symbol(unit);
  document["set"] = json_set(set);
  document["setup"] = json_setup(setup);
  std::string text = json_text(document, 2);
  text.erase(text.size() - 2);  // the closing "\n}"
  return text + ",\n  \"angles\": [";
}

// The comma leads each row but the first, so a row can be written before it is known whether
// another follows; `index` must therefore start at 0. Four blanks after each line break move the
// notch to its depth inside "angles". JSON escapes line breaks within strings, so the ones found
// here are layout.
std::string json_row(const study::AngleReport& angle, std::size_t index, bool targets) {
  std::string text = json_text(json_notch(angle, targets), 2);
  std::string out = index == 0 ? "\n    " : ",\n    ";
  for (char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

}  // namespace

nlohmann::ordered_json json_set(const data::locodata& set) {
  nlohmann::ordered_json json = {{"name", set.name}, {"piston", set.piston}};
  for (const data::LengthField& length : data::length_fields) json[length.name] = set.*length.field;
  return json;
}

nlohmann::ordered_json json_setup(const study::SetupFigures& setup) {
  nlohmann::ordered_json json = {{"b", setup.b},
                                 {"zr", setup.zr},
                                 {"incl", setup.incl},
                                 {"wmid", setup.wmid},
                                 {"mean_valve", setup.mean_valve},
                                 {"ro_computed", setup.ro_computed},
                                 {"swing_front", setup.swing_front},
                                 {"swing_back", setup.swing_back}};
  if (setup.full_gear)
    json["full_gear"] = {{"forward", json_full_gear(setup.full_gear->forward)},
                         {"backward", json_full_gear(setup.full_gear->backward)}};
  return json;
}

nlohmann::ordered_json json_notch(const study::AngleReport& notch, bool targets) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  if (targets) json["cutoff_target"] = json_value(notch.cutoff_target);
  json["angle"] = notch.angle;
  json["maxdie"] = notch.maxdie;
  json["front"] = json_stroke(notch.front, "front");
  json["back"] = json_stroke(notch.back, "back");
  return json;
}

std::string format_head(ReportFormat format, const data::locodata& set,
                        const study::SetupFigures& setup, data::Unit unit, bool targets) {
  // Text breaks out to the return below the switch. With no default label, a compiler can warn of
  // a format added to the enum but not handled here.
  switch (format) {
    case ReportFormat::csv:
      return csv_head(targets);
    case ReportFormat::json:
      return json_head(set, setup, unit);
    case ReportFormat::text:
      break;
  }
  return text_head(set, setup, unit, targets);
}

std::string format_row(ReportFormat format, const study::AngleReport& angle, std::size_t index,
                       bool targets) {
  switch (format) {
    case ReportFormat::csv:
      return csv_row(angle, targets);
    case ReportFormat::json:
      return json_row(angle, index, targets);
    case ReportFormat::text:
      break;
  }
  return text_row(angle, targets);
}

// The step between a run's angles, from its first two; a sweep's angles are rounded to the
// decimals of its step, so theirs differ by a rounding at most.
bool TableNotes::continues(const Run& run, double angle, bool front, bool back) const {
  // A row that misses nothing ends a run though it leaves no trace in runs_; the flag is what
  // remembers it.
  if (!last_row_missed_ || run.front != front || run.back != back) return false;
  // One row has no step yet, so a second at a different angle sets it. A repeated angle is
  // refused, as it would make a step of 0.
  if (run.rows < 2) return angle != run.to;
  // The step keeps its sign, so falling sweeps work as well. A run of 20, 22, 24 has the step (24
  // - 20) / 2 = 2: the angle 26 is off by 0 and joins, 27 is off by 1 and starts a new run.
  double step = (run.to - run.from) / static_cast<double>(run.rows - 1);
  return std::fabs(angle - run.to - step) <= 1e-9 * std::fabs(step);
}

// Must see the rows that miss nothing too, and in the order they are printed, since they break
// runs.
void TableNotes::add(const study::AngleReport& angle) {
  bool front = !angle.front.port_opens, back = !angle.back.port_opens;
  bool missed = front || back;
  if (missed && !runs_.empty() && continues(runs_.back(), angle.angle, front, back)) {
    runs_.back().to = angle.angle;
    ++runs_.back().rows;
  } else if (missed) {
    runs_.push_back({angle.angle, angle.angle, 1, front, back});
  }
  last_row_missed_ = missed;
}

namespace {

// A step worked out from a run's ends carries their rounding: nine digits are plenty.
std::string step_text(double step) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g\xC2\xB0", step);
  return text;
}

}  // namespace

std::string TableNotes::text() const {
  auto degrees = [](double angle) { return data::shortest(angle) + "\xC2\xB0"; };
  std::string out;
  for (const Run& run : runs_) {
    const char* port = run.front && run.back ? "either" : run.front ? "the front" : "the back";
    std::string at;
    // A step is named from three rows up: 20 to 26 in 4 rows gives 6 / 3 = 2. It is printed
    // without a sign, the two ends showing the direction.
    if (run.rows == 1)
      at = "at " + degrees(run.from);
    else if (run.rows == 2)
      at = "at " + degrees(run.from) + " and " + degrees(run.to);
    else
      at = "from " + degrees(run.from) + " to " + degrees(run.to) + " in steps of " +
           step_text(std::fabs(run.to - run.from) / static_cast<double>(run.rows - 1));
    out += never_opens(port) + " " + at + "\n";
  }
  return out;
}

std::string format_tail(ReportFormat format, std::size_t rows, const TableNotes& notes) {
  if (format == ReportFormat::text) {
    std::string text = notes.text();
    return text.empty() ? "" : "\n" + text;
  }
  if (format != ReportFormat::json) return "";
  // With no rows the bracket closes straight after the head's, giving []; otherwise it goes on a
  // line of its own.
  return rows == 0 ? "]\n}\n" : "\n  ]\n}\n";
}

std::string format_report(ReportFormat format, const study::Results& report, data::Unit unit) {
  // One notch with a target gives the whole table the column. The notches are searched first
  // because the head, with its titles, comes before the rows.
  bool targets = false;
  for (const study::Notch& notch : report.notches)
    if (notch.events.cutoff_target) targets = true;
  std::string out = format_head(format, report.set, report.setup, unit, targets);
  TableNotes notes;
  for (std::size_t i = 0; i < report.notches.size(); ++i) {
    out += format_row(format, report.notches[i].events, i, targets);
    notes.add(report.notches[i].events);
  }
  return out + format_tail(format, report.notches.size(), notes);
}

}  // namespace exports
