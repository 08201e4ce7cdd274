// The page's moving picture of one notch: a revolution of frames at the picture's step, turning
// the way the notch runs the engine, at the angle the study finds for a cut-off, with the
// valve of the design's type moving over its port face; refused as the study refuses.
#include "page/picture_answer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "data/fields.h"
#include "data/locodata.h"
#include "page/study_answer.h"

namespace {

using Json = nlohmann::json;

Json design(int piston) {
  data::locodata set = data::defaults();
  Json d = {{"title", "Test"}, {"piston", piston}};
  for (const data::LengthField& field : data::length_fields) d[field.name] = set.*field.field;
  return d;
}

Json picture(const Json& request) { return Json::parse(page::answer_picture(request.dump())); }

const Json& part(const Json& answer, const std::string& name, std::size_t& moving) {
  moving = 0;
  for (const Json& p : answer["parts"]) {
    if (p["part"] == name) return p;
    if (!p.contains("still")) ++moving;
  }
  throw std::runtime_error("no part " + name);
}

TEST(PictureAnswer, ARevolutionOfTheNotchWithTheValveOfItsType) {
  struct Case {
    int piston;
    std::string notch;
    int sense;
    double port_face_from;
  };
  for (const Case& c : {Case{1, "15", 1, 80}, Case{-1, "-25%", -1, 140}, Case{1, "25%", 1, 80}}) {
    SCOPED_TRACE(c.notch);
    Json request = {{"design", design(c.piston)}, {"ro_criterion", "total"}, {"angles", c.notch}};
    Json got = picture(request);
    ASSERT_EQ(got["status"], 0) << got.dump();
    Json study = Json::parse(page::answer_study(request.dump()));
    EXPECT_EQ(got["angle"], study["notches"][0]["angle"]);
    EXPECT_EQ(got.contains("cutoff_target"), c.notch.back() == '%');

    const Json& frames = got["frames"];
    ASSERT_EQ(frames.size(), 180u);
    EXPECT_EQ(got["step"], 2);
    for (std::size_t k = 0; k < frames.size(); ++k)
      ASSERT_EQ(frames[k]["crank"], c.sense * 2 * static_cast<int>(k));

    std::size_t at = 0;
    const Json& face = part(got, "port-face", at);
    ASSERT_TRUE(face.contains("still"));
    EXPECT_EQ(face["still"][0], c.port_face_from);
    EXPECT_EQ(face["moves"], Json::array({2, 6}));
    // The valve moves by its travel at the valve's scale (a port of 30 pixels is pw wide):
    // with the travel for piston valves, against it for slide valves.
    const Json& valve = part(got, "valve", at);
    ASSERT_FALSE(valve.contains("still"));
    double scale2 = 30 / data::defaults().pw;
    for (std::size_t k : {45u, 90u}) {
      double moved =
          frames[k]["shapes"][at][0].get<double>() - frames[0]["shapes"][at][0].get<double>();
      double travel =
          frames[k]["valve_travel"].get<double>() - frames[0]["valve_travel"].get<double>();
      EXPECT_NEAR(moved, c.piston * travel * scale2, 1e-9);
    }
  }
}

TEST(PictureAnswer, RefusedAsTheStudyRefuses) {
  Json far = design(1);
  far["es"] = 1;  // shorter than the crank: the lever cannot reach
  struct Case {
    Json request;
    int status;
  };
  const Case cases[] = {
      {{{"design", design(1)}, {"angles", "15,25"}}, 2},
      {{{"design", design(1)}, {"angles", "95%"}}, 2},
      {{{"design", far}, {"angles", "15"}}, 3},
  };
  for (const Case& c : cases) {
    Json got = picture(c.request);
    EXPECT_EQ(got["status"], c.status) << got.dump();
    EXPECT_FALSE(got.value("error", "").empty());
  }
}

}  // namespace
