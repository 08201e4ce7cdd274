// The page's engine call against the command line: a request gives the report's own text,
// CSV, JSON and chart byte for byte, and one it cannot run is refused with the command
// line's status and says why.
#include "page/study_answer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "data/fields.h"
#include "data/locodata.h"
#include "data/set_reader.h"
#include "study/study.h"
#include "support/contains.h"
#include "support/set_text.h"
#include "support/temporary_folder.h"

namespace {

using Json = nlohmann::json;

// Standard output of walschaerts-report with `arguments`.
std::string report_output(const std::string& arguments) {
  std::string command = std::string(WALSCHAERTS_REPORT) + " " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) out.append(block, n);
  pclose(pipe);
  return out;
}

Json answer(const Json& request) { return Json::parse(page::answer_study(request.dump())); }

// Two sets of the built-in gear, one whose ro is left to be computed, and one whose lap is
// more than the valve's travel, so that it never opens a port.
class StudyAnswer : public testing::Test {
 protected:
  void SetUp() override {
    data::locodata zero = data::defaults(), overlapped = data::defaults();
    std::snprintf(zero.name, sizeof zero.name, "Zero");
    zero.ro = 0;
    std::snprintf(overlapped.name, sizeof overlapped.name, "Overlapped");
    overlapped.lap = 5;
    folder.write("sets", support::set_text("First") + support::set_text("Second") +
                             data::format_set(zero) + data::format_set(overlapped));
  }
  support::TemporaryFolder folder;
  std::string sets = folder.path("sets");
};

TEST_F(StudyAnswer, RendersWhatTheReportPrints) {
  struct Case {
    Json request;
    std::string arguments;
  };
  const Case cases[] = {
      {{{"angles", "15,0,-15"}}, "--angles=15,0,-15"},
      {{{"datafile", sets},
        {"set", "Second"},
        {"angles", {20, -7.5, 0.25}},
        {"exhaust_lap", "0.05"}},
       "--set Second --angles=20,-7.5,0.25 --exhaust-lap=0.05 " + sets},
      {{{"datafile", sets}, {"set", "3"}, {"ro_criterion", "half"}, {"angles", "25"}},
       "--set 3 --ro-criterion half --angles 25 " + sets},
      {{{"angles", "10"}, {"sweep", "-2:2:0.5"}}, "--angles=10 --sweep=-2:2:0.5"},
      {{{"datafile", sets}, {"set", "Overlapped"}, {"angles", "15,0"}},
       "--set Overlapped --angles 15,0 " + sets},
      {{{"angles", "15"}, {"unit", "mm"}, {"exhaust_lap", "1/32"}},
       "--angles 15 --unit mm --exhaust-lap 1/32"},
  };
  for (const Case& c : cases) {
    Json request = c.request;
    request["render"] = {"text", "csv", "json", "svg"};
    Json got = answer(request);
    ASSERT_EQ(got["status"], 0) << got.dump();
    for (const char* format : {"text", "csv", "json"})
      EXPECT_EQ(got[format], report_output(c.arguments + " --format " + format))
          << c.arguments << " as " << format;
    EXPECT_EQ(got["svg"], report_output(c.arguments + " --svg -")) << c.arguments;
    // The figures are those the JSON rendering prints.
    Json printed = Json::parse(got["json"].get<std::string>());
    EXPECT_EQ(got["set"], printed["set"]);
    EXPECT_EQ(got["setup"], printed["setup"]);
    EXPECT_EQ(got["notches"], printed["angles"]);
  }
}

TEST_F(StudyAnswer, GivesOvalsAndPosesWhenAskedAndNoChartOfTooManyAngles) {
  Json ovals = answer({{"angles", {15, -15}}, {"ovals", true}, {"poses", true}});
  ASSERT_EQ(ovals["notches"].size(), 2u);
  // The poses are the rows of the report's poses file, crank degree by crank degree.
  Json file = Json::parse(report_output("--angles=15,-15 --poses - --poses-format json"));
  EXPECT_EQ(ovals["pose_columns"], file["columns"]);
  Json rows = Json::array();
  for (const Json& notch : ovals["notches"]) {
    EXPECT_EQ(notch["oval"]["piston"].size(), 361u);
    EXPECT_EQ(notch["oval"]["valve"].size(), 361u);
    for (const Json& row : notch["poses"]) rows.push_back(row);
  }
  EXPECT_EQ(rows, file["rows"]);
  EXPECT_FALSE(ovals.contains("text"));

  Json sweep = answer({{"sweep", "-25:25:1"}, {"render", {"text", "svg"}}});
  EXPECT_EQ(sweep["status"], 0);
  EXPECT_EQ(sweep["notches"].size(), 51u);
  EXPECT_FALSE(sweep.contains("svg"));
  EXPECT_EQ(sweep["svg_refused"], "the chart shows at most 50 angles, 51 were given");
  EXPECT_FALSE(sweep["notches"][0].contains("oval"));
  EXPECT_FALSE(sweep["notches"][0].contains("poses"));
}

// The ovals are the study's own points, each double as the study gives it: four notches of
// the built-in set, two of them found for their cut-offs.
TEST_F(StudyAnswer, OvalsAreTheStudysPointsExactly) {
  Json got = answer({{"angles", "25, 15%, -15%, -25"}, {"ovals", true}, {"full_gear", false}});
  ASSERT_EQ(got["status"], 0) << got.dump();
  study::Definition definition;
  definition.angles = {25, 0, 0, -25};
  definition.cutoff_targets = {std::nullopt, 15.0, -15.0, std::nullopt};
  definition.keep.revolutions = true;
  study::Results study = study::run(definition);
  ASSERT_EQ(got["notches"].size(), study.notches.size());
  for (std::size_t n = 0; n < study.notches.size(); ++n) {
    const study::Revolution& revolution = *study.notches[n].revolution;
    const Json& oval = got["notches"][n]["oval"];
    for (auto [name, points] :
         {std::pair{"piston", &revolution.posn_d}, std::pair{"valve", &revolution.valtrav}}) {
      ASSERT_EQ(oval[name].size(), points->size());
      for (std::size_t i = 0; i < points->size(); ++i) {
        double figure = (*points)[i];
        double read = oval[name][i].get<double>();
        ASSERT_EQ(std::memcmp(&read, &figure, sizeof read), 0)
            << name << " of notch " << n << " at " << i << ": " << oval[name][i];
      }
    }
  }
}

// A long lift arm and a high valve spindle: the gear stops short of 45 degrees either way.
Json stops_short() {
  Json design = {{"title", "Short"}, {"piston", 1}};
  data::locodata set = data::defaults();
  set.qt = 12;
  set.yg = 12.2;
  for (const data::LengthField& field : data::length_fields) design[field.name] = set.*field.field;
  return design;
}

// Each notch answered: a sweep past where the gear stops has the notches up to there with
// their events and the rest unsolved with where the gear stopped; full gear is left out when
// not wanted, and alone when only the setup is asked for. The report's renderings still stop
// with the report's status.
TEST_F(StudyAnswer, AnswersEachNotchWhereTheGearStopsPartway) {
  Json sweep = answer({{"design", stops_short()},
                       {"sweep", "-45:45:1"},
                       {"each_notch", true},
                       {"full_gear", false},
                       {"ovals", true}});
  ASSERT_EQ(sweep["status"], 0) << sweep.dump();
  EXPECT_FALSE(sweep["setup"].contains("full_gear"));
  ASSERT_EQ(sweep["notches"].size(), 91u);
  Json full = answer({{"design", stops_short()}, {"setup_only", true}});
  ASSERT_EQ(full["status"], 0) << full.dump();
  EXPECT_TRUE(full["notches"].empty());
  double forward = full["setup"]["full_gear"]["forward"]["angle"];
  double backward = full["setup"]["full_gear"]["backward"]["angle"];
  ASSERT_LT(forward, 44);
  ASSERT_GT(backward, -44);
  for (const Json& notch : sweep["notches"]) {
    double angle = notch["angle"];
    bool beyond = angle > forward || angle < backward;
    EXPECT_EQ(notch.contains("solved"), beyond) << angle;
    if (beyond) {
      EXPECT_TRUE(notch["front"]["cutoff"].is_null() && notch["maxdie"].is_null()) << angle;
      EXPECT_FALSE(notch.contains("oval"));
      EXPECT_TRUE(support::contains(notch["fault"], "the union link cs cannot reach")) << notch;
    } else {
      EXPECT_TRUE(notch["front"]["cutoff"].is_number() && notch.contains("oval")) << angle;
    }
  }

  Json table = answer({{"design", stops_short()},
                       {"angles", "25,95%,-41"},
                       {"each_notch", true},
                       {"full_gear", false}});
  ASSERT_EQ(table["status"], 0) << table.dump();
  EXPECT_TRUE(table["notches"][0]["front"]["cutoff"].is_number());
  EXPECT_TRUE(table["notches"][1]["angle"].is_null());
  EXPECT_TRUE(support::contains(table["notches"][1]["fault"], "cut-off 95% is beyond full gear"));
  EXPECT_EQ(table["notches"][2]["solved"], false);
  EXPECT_TRUE(table["setup"].contains("full_gear"));  // found for the cut-off all the same

  Json text = answer({{"design", stops_short()},
                      {"sweep", "-45:45:1"},
                      {"each_notch", true},
                      {"render", {"text"}}});
  EXPECT_EQ(text["status"], 3);
  EXPECT_TRUE(support::contains(text.value("error", ""), "at lift-arm angle -45"));
}

TEST_F(StudyAnswer, RefusesWhatItCannotRunAndSaysWhy) {
  data::locodata apart = data::defaults();
  apart.ro = 1;  // an eccentric rod far too short to reach the link
  folder.write("apart", data::format_set(apart));
  struct Case {
    std::string request;
    int status;
    std::string why;
    std::string field;  // the form's field the page marks ("angles": the notches)
  };
  const Case cases[] = {
      {"[15]", 2, "the request is not a JSON object", ""},
      {R"({"angles": "fifteen"})", 2, "lift-arm angle \"fifteen\" is not a number", "angles"},
      {R"({"angles": []})", 2, "at least one angle", "angles"},
      {R"({"angles": [15, 91]})", 2, "lift-arm angle 91 is outside -90 to 90 degrees", "angles"},
      {R"({"angles": "15,"})", 2, "empty", "angles"},
      {R"({"angles": [1e999]})", 2, "not a JSON object", ""},  // beyond a double
      {R"({"sweep": "1:2"})", 2, "FROM:TO:STEP", "angles"},
      {R"({"angles": "25%, 80%"})", 2, "cut-off 80% is beyond full gear forward", "angles"},
      {R"({"exhaust_lap": "abc"})", 2, "exhaust lap \"abc\" is not a number", ""},
      {R"({"ro_criterion": "most"})", 2, "total or half", ""},
      {R"({"render": ["png"]})", 2, "not \"png\"", ""},
      {R"({"unit": "ft"})", 2, "in or mm", ""},
      {R"({"set": "First"})", 2, "none was given", ""},
      {Json{{"datafile", sets}, {"set", "Third"}}.dump(), 2, "Third", ""},
      {Json{{"datafile", folder.path("none")}}.dump(), 2, "none", ""},
      {Json{{"datafile", sets}, {"set", "Zero"}}.dump(), 2, "set \"Zero\" has ro 0", ""},
      {Json{{"datafile", folder.path("apart")}}.dump(), 3, "the gear cannot be assembled", ""},
  };
  for (const Case& c : cases) {
    Json got = Json::parse(page::answer_study(c.request));
    EXPECT_EQ(got["status"], c.status) << c.request << ": " << got.dump();
    EXPECT_TRUE(support::contains(got.value("error", ""), c.why))
        << c.request << ": " << got.dump();
    EXPECT_EQ(got.value("field", ""), c.field) << c.request;
    EXPECT_FALSE(got.contains("notches")) << c.request;
  }
}

}  // namespace

// The motion files the page asks for are the report's, byte for byte, for the same options;
// what cannot be made for the notches asked is refused.
TEST_F(StudyAnswer, MakesTheReportsMotionFiles) {
  Json files = {{"poses_csv", true},  {"poses_json", true},  {"dxf", true},
                {"svg_motion", true}, {"gltf", true},        {"crank", "0:180:90"},
                {"envelope", true},   {"step", 10},          {"seconds_per_turn", 2},
                {"labels", true},     {"dxf_version", "r12"}};
  Json made = answer({{"angles", "25%"}, {"unit", "mm"}, {"files", files}});
  ASSERT_EQ(made["status"], 0) << made.dump();
  std::string common = "--angles 25% --unit mm --step 10 ";
  EXPECT_EQ(made["files"]["poses.csv"], report_output(common + "--poses -"));
  EXPECT_EQ(made["files"]["poses.json"], report_output(common + "--poses - --poses-format json"));
  EXPECT_EQ(made["files"]["gear.dxf"],
            report_output(common + "--dxf - --crank 0:180:90 --envelope --dxf-version r12"));
  EXPECT_EQ(made["files"]["motion.svg"],
            report_output(common + "--svg-motion - --seconds-per-turn 2 --labels"));
  report_output(common + "--seconds-per-turn 2 --gltf " + folder.path("gear.gltf"));
  EXPECT_EQ(made["files"]["gear.gltf"], folder.read("gear.gltf"));

  struct Refused {
    Json request;
    const char* why;
  } refused[] = {
      {{{"angles", "15,0"}, {"files", {{"dxf", true}, {"envelope", true}}}},
       "the drawing and the animated SVG show one lift-arm angle, 2 were given"},
      {{{"files", {{"gltf", true}}}}, "a glTF file is in metres"},
      {{{"files", {{"dxf", true}}}}, "the drawing needs crank angles, the envelope, or both"},
      {{{"files", {{"poses_csv", true}, {"step", 7}}}},
       "files.step must be a whole divisor of 360"},
      {{{"files", {{"dxf", true}, {"crank", "400"}}}}, "--crank 400 is beyond a turn"},
  };
  for (const Refused& r : refused) {
    Json why = answer(r.request);
    EXPECT_EQ(why["status"], 2) << r.why;
    EXPECT_TRUE(support::contains(why.value("error", ""), r.why)) << why.dump();
  }
}
