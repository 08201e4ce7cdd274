/*
 * Turns a finished Report into a text table, CSV or JSON, each built whole in memory and returned
 * as a string. The CSV and JSON writers walk tables of member pointers, so a name and its value
 * come from the same entry, while the text table has its columns written out by hand. A stroke
 * figure that is missing stays visible as missing in each form: a dash in the text, an empty field
 * in CSV, null in JSON.
 */
#include "report/formats.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <sstream>

namespace {

using Field = std::optional<double> StrokeEvents::*;

// Pairs an output name with the StrokeEvents member it shows, so that one loop can serve both ends
// of the cylinder.
struct Column {
  const char* name;
  Field field;
};

// The order here is the order of the CSV columns and of the JSON keys. An entry added here reaches
// both, but format_text needs its own change to the heading and the row.
constexpr Column stroke_columns[] = {
    {"lead", &StrokeEvents::lead},         {"port", &StrokeEvents::port},
    {"cutoff", &StrokeEvents::cutoff},     {"release", &StrokeEvents::release},
    {"compression", &StrokeEvents::compression},
};

struct LengthField {
  const char* name;
  double locodata::*field;
};

// Used for the JSON set only; these names become its keys, after name and piston.
constexpr LengthField lengths[] = {
    {"yg", &locodata::yg}, {"pk", &locodata::pk},   {"eh", &locodata::eh},
    {"qf", &locodata::qf}, {"qt", &locodata::qt},   {"ab", &locodata::ab},
    {"db", &locodata::db}, {"dd1", &locodata::dd1}, {"pr", &locodata::pr},
    {"ao", &locodata::ao}, {"pw", &locodata::pw},   {"lap", &locodata::lap},
    {"eg", &locodata::eg}, {"es", &locodata::es},   {"cs", &locodata::cs},
    {"d1c", &locodata::d1c}, {"fa", &locodata::fa}, {"ka", &locodata::ka},
    {"ro", &locodata::ro},
};

// Right-aligns the value in at least width characters: 12.3456 with width 9 and 3 decimals gives
// three spaces and 12.346. A missing value gives a dash in the same width, so the columns stay
// lined up.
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

nlohmann::ordered_json json_stroke(const StrokeEvents& events) {
  nlohmann::ordered_json stroke = nlohmann::ordered_json::object();
  for (const Column& column : stroke_columns) stroke[column.name] = json_value(events.*column.field);
  return stroke;
}

}  // namespace

// to_chars without a format or precision picks the shortest digits that read back to the same
// double. At most 24 characters are needed, so 32 are enough.
std::string shortest(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

std::string format_text(const Report& report) {
  const locodata& set = report.set;
  const SetupFigures& setup = report.setup;
  std::ostringstream out;
  char line[256];
  out << "Walschaerts valve gear: " << set.name << ", "
      << (set.piston == -1 ? "slide valves" : "piston valves") << "\n";
  // The word comes from the piston code and not from the sign of b, so b is printed without its
  // sign.
  std::snprintf(line, sizeof line,
                "return crank %s main crank by %.3f degrees; centre of curvature of link to r "
                "%.3f\n",
                set.piston == -1 ? "leads" : "follows", setup.b < 0 ? -setup.b : setup.b,
                setup.zr);
  out << line;
  std::snprintf(line, sizeof line,
                "inclination of gear %.3f degrees; mid-gear lift arm %.3f degrees; mean valve "
                "position %.3f\n",
                setup.incl, setup.wmid, setup.mean_valve);
  out << line;
  std::snprintf(line, sizeof line, "eccentric rod ro %.3f (%s); lap %.3f, port width %.3f\n",
                set.ro, setup.ro_computed ? "computed" : "as given", set.lap, set.pw);
  out << line;
  std::snprintf(line, sizeof line,
                "link swing over a revolution %.2f degrees front, %.2f degrees back\n",
                setup.swing_front, setup.swing_back);
  out << line;
  out << "Lengths in the set's unit; cut-off, release and compression in percent of the stroke"
         " in which they happen.\n\n";
  out << "           |------------- front of cylinder -------------|"
         "|-------------- back of cylinder -------------|\n";
  out << "    angle      lead     port  cut-off  release   compr.      lead     port  cut-off"
         "  release   compr.   maxdie\n";
  // The widths passed to fixed must match the two heading lines above: 9 for the angle and for
  // each stroke figure, 8 for maxdie.
  for (const AngleReport& angle : report.angles) {
    out << fixed(angle.angle, 9, 3) << " ";
    for (const StrokeEvents* stroke : {&angle.front, &angle.back}) {
      out << fixed(stroke->lead, 9, 3) << fixed(stroke->port, 9, 3)
          << fixed(stroke->cutoff, 9, 1) << fixed(stroke->release, 9, 1)
          << fixed(stroke->compression, 9, 1) << " ";
    }
    out << fixed(angle.maxdie, 8, 3) << "\n";
  }
  return out.str();
}

std::string format_csv(const Report& report) {
  std::ostringstream out;
  out << "angle";
  for (const char* end : {"front", "back"})
    for (const Column& column : stroke_columns) out << ',' << end << '_' << column.name;
  out << ",maxdie\n";
  for (const AngleReport& angle : report.angles) {
    out << shortest(angle.angle);
    for (const StrokeEvents* stroke : {&angle.front, &angle.back})
      for (const Column& column : stroke_columns) {
        out << ',';
        // The comma is written even when the value is missing, so each row keeps its 12 fields:
        // the angle, five figures for each end, and maxdie.
        if (auto value = stroke->*column.field) out << shortest(*value);
      }
    out << ',' << shortest(angle.maxdie) << '\n';
  }
  return out.str();
}

std::string format_json(const Report& report) {
  const locodata& set = report.set;
  nlohmann::ordered_json document;
  nlohmann::ordered_json json_set = {{"name", set.name}, {"piston", set.piston}};
  // ordered_json keeps keys as they were inserted, so the lengths follow the table's order.
  for (const LengthField& length : lengths) json_set[length.name] = set.*length.field;
  document["set"] = json_set;
  const SetupFigures& setup = report.setup;
  document["setup"] = {{"b", setup.b},       {"zr", setup.zr},
                       {"incl", setup.incl}, {"wmid", setup.wmid},
                       {"mean_valve", setup.mean_valve}, {"ro_computed", setup.ro_computed},
                       {"swing_front", setup.swing_front}, {"swing_back", setup.swing_back}};
  nlohmann::ordered_json angles = nlohmann::ordered_json::array();
  for (const AngleReport& angle : report.angles) {
    angles.push_back({{"angle", angle.angle},
                      {"maxdie", angle.maxdie},
                      {"front", json_stroke(angle.front)},
                      {"back", json_stroke(angle.back)}});
  }
  document["angles"] = angles;
  return document.dump(2) + "\n";
}
