/*
 * Formats one small hand-built report as JSON, CSV, a text table and an SVG chart, then reads each
 * result back and compares it with the values put in. JSON and SVG go through real parsers, while
 * CSV and text are split into lines or compared as strings. Each test builds its own copy of the
 * report, so they share no state and can run in any order.
 */
#include "export/formats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "export/svg_chart.h"

namespace {

// The name holds markup characters to exercise escaping. The angle 15 lacks only its back release
// and compression, while -7.5 has no events set, so both partial and empty rows are covered.
study::Results small_report() {
  study::Results report;
  std::strcpy(report.set.name, "Test<&>set");
  report.set.piston = 1;
  report.set.ab = 4.25;
  report.set.lap = 0.68;
  report.set.pw = 0.594;
  report.set.ro = 16.8454;
  report.setup = {92.835, 24.824, -0.039, -0.031, -5.685, false};
  study::AngleReport fifteen;
  fifteen.angle = 15;
  fifteen.maxdie = 1.215;
  fifteen.front = {0.1, 0.5, 75.25, 92.5, 87.0};
  fifteen.back = {0.12, 0.48, 74.0, std::nullopt, std::nullopt};
  study::AngleReport negative;
  negative.angle = -7.5;
  study::Revolution revolution;
  // Both 0 and 360 are filled, 361 samples in all, so the curve ends where it began.
  for (int i = 0; i <= 360; ++i) {
    double t = i * 3.141592653589793 / 180;
    revolution.posn_d[i] = -4.25 * std::cos(t);
    revolution.valtrav[i] = 0.8 * std::cos(t) + 1.1 * std::sin(t);
  }
  // Both notches point at this one revolution, yet the chart must still draw an oval for each.
  auto oval = std::make_shared<const study::Revolution>(revolution);
  report.notches = {{.events = fifteen, .revolution = oval},
                    {.events = negative, .revolution = oval}};
  return report;
}

// A final newline adds no empty last line, so the counts below are of real rows.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(ReportFormats, JsonReadsBackWithNullsForMissingEvents) {
  nlohmann::json document =
      nlohmann::json::parse(exports::format_report(exports::ReportFormat::json, small_report()));
  EXPECT_EQ(document["set"]["name"], "Test<&>set");
  EXPECT_EQ(document["set"]["piston"], 1);
  EXPECT_EQ(document["set"].size(), 21u);  // name, piston and the nineteen lengths
  EXPECT_DOUBLE_EQ(document["set"]["ro"].get<double>(), 16.8454);
  EXPECT_DOUBLE_EQ(document["setup"]["b"].get<double>(), 92.835);
  ASSERT_EQ(document["angles"].size(), 2u);
  const auto& first = document["angles"][0];
  EXPECT_EQ(first["angle"], 15);
  EXPECT_DOUBLE_EQ(first["front"]["cutoff"].get<double>(), 75.25);
  EXPECT_TRUE(first["back"]["release"].is_null());
  EXPECT_TRUE(document["angles"][1]["front"]["lead"].is_null());
}

TEST(ReportFormats, CsvHasOneHeaderAndTwelveColumnsALine) {
  std::vector<std::string> lines =
      lines_of(exports::format_report(exports::ReportFormat::csv, small_report()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "angle,front_lead,front_port,front_cutoff,front_release,front_compression,back_lead,"
            "back_port,back_cutoff,back_release,back_compression,maxdie");
  // Eleven commas separate twelve fields, and a missing event must keep its comma or later columns
  // would shift left.
  for (const std::string& line : lines)
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 11) << line;
  // The two missing back events leave empty fields between 74 and 1.215, and 87.0 is written
  // without a decimal part.
  EXPECT_EQ(lines[1], "15,0.1,0.5,75.25,92.5,87,0.12,0.48,74,,,1.215");
  EXPECT_EQ(lines[2].substr(0, 5), "-7.5,");
}

TEST(ReportFormats, TextTableLinesUpAndMarksMissingEvents) {
  std::vector<std::string> lines =
      lines_of(exports::format_report(exports::ReportFormat::text, small_report()));
  ASSERT_GE(lines.size(), 4u);
  // The second line from the end is the row for 15 only while no notes follow the table.
  std::string row = lines[lines.size() - 2];
  EXPECT_NE(row.find("15.000"), std::string::npos);
  // Matches 75.2 and 75.25 alike, but not 75.3.
  EXPECT_NE(row.find("75.2"), std::string::npos);
  // Every value in this row is positive, so a dash after a space can only mark a missing event.
  EXPECT_NE(row.find(" -"), std::string::npos);
  EXPECT_EQ(row.size(), lines.back().size());  // every row as wide as the others
}

TEST(ReportFormats, SvgIsWellFormedWithAnOvalPerAngle) {
  std::string svg = exports::svg_chart(small_report());
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_string(svg.c_str());
  ASSERT_TRUE(parsed) << parsed.description();
  pugi::xml_node root = document.child("svg");
  // The parser undoes the escaping, so the title must come back as the raw name.
  EXPECT_STREQ(root.child("title").child_value(), "Oval diagrams: Test<&>set");
  EXPECT_EQ(root.select_nodes("//polyline").size(), 2u);
  EXPECT_GE(root.select_nodes("//line[@stroke-dasharray]").size(), 4u);  // lap and port lines
}

// Rows one after another that miss the same cut-offs share a note while their angles step
// evenly; any other row starts a note of its own.
TEST(ReportFormats, NotesUnderTheTableSayWhereTheValveNeverOpensAPort) {
  struct Row {
    double angle;
    bool front_opens, back_opens;
  };
  // In the sweep, 1.5 keeps the step of 0.5 but misses only the back port, so it gets its own
  // note. In the list out of step, 15 to 20 steps by 5 and 20 to 0 by -20, so 0 starts another.
  struct Case {
    const char* what;
    std::vector<Row> rows;
    const char* notes;
  } cases[] = {
      {"every port opens", {{15, true, true}}, ""},
      {"one row", {{15, false, true}}, "the valve never opens the front port at 15°\n"},
      {"a sweep",
       {{0, false, false}, {0.5, false, false}, {1, false, false}, {1.5, true, false}},
       "the valve never opens either port from 0° to 1° in steps of 0.5°\n"
       "the valve never opens the back port at 1.5°\n"},
      {"a list out of step",
       {{15, false, false}, {20, false, false}, {0, false, false}},
       "the valve never opens either port at 15° and 20°\n"
       "the valve never opens either port at 0°\n"},
      {"an opening row between",
       {{1, false, true}, {2, true, true}, {3, false, true}},
       "the valve never opens the front port at 1°\n"
       "the valve never opens the front port at 3°\n"},
  };
  for (const Case& k : cases) {
    study::Results report = small_report();
    report.notches.clear();
    for (const Row& row : k.rows) {
      study::AngleReport angle;
      angle.angle = row.angle;
      angle.front.port_opens = row.front_opens;
      angle.back.port_opens = row.back_opens;
      report.notches.push_back({.events = angle});
    }
    std::string text = exports::format_report(exports::ReportFormat::text, report);
    // The extra newline stands for the blank line between table and notes.
    std::string notes = *k.notes ? std::string("\n") + k.notes : "";
    // Without this stop, a shorter text would make the unsigned subtraction below wrap and substr
    // throw.
    ASSERT_GE(text.size(), notes.size()) << k.what;
    EXPECT_EQ(text.substr(text.size() - notes.size()), notes) << k.what;
    // An empty suffix matches any text, so the absence of notes needs a check of its own.
    if (!*k.notes) {
      EXPECT_EQ(text.find("never opens"), std::string::npos) << k.what;
    }
  }
}
