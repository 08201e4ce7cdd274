// The dimension drawing's labels: on the built-in set and on sets of other proportions (a
// slide valve, a large lap, a short link, a long eccentric rod) no label covers another or a
// joint, and every joint is named.
#include "page/dimension_drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/locodata.h"
#include "data/set_reader.h"

namespace {

struct Rect {
  double left, top, right, bottom;
  bool overlaps(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

struct Label {
  std::string text;
  Rect box;
};

constexpr double font_size = 13;  // the drawing's own

// Every text of the drawing with its box as a sans-serif face of the drawing's size takes it:
// a character 0.6 of the size wide, 0.75 of it above the baseline and 0.2 below.
std::vector<Label> labels_of(const std::string& svg) {
  std::regex text(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"( text-anchor="(\w+)")?[^>]*>([^<]*)</text>)re");
  std::vector<Label> labels;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    const std::smatch& m = *it;
    double x = std::stod(m[1]), y = std::stod(m[2]);
    std::string words = m[5], anchor = m[4].matched ? m[4].str() : "start";
    double w = static_cast<double>(words.size()) * 0.6 * font_size;
    double left = anchor == "middle" ? x - w / 2 : anchor == "end" ? x - w : x;
    labels.push_back({words, {left, y - 0.75 * font_size, left + w, y + 0.2 * font_size}});
  }
  return labels;
}

// The joints' pins: the white circles.
std::vector<Rect> joints_of(const std::string& svg) {
  std::regex pin(R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="([0-9.]+)" fill="#ffffff")re");
  std::vector<Rect> joints;
  for (std::sregex_iterator it(svg.begin(), svg.end(), pin), end; it != end; ++it) {
    double x = std::stod((*it)[1]), y = std::stod((*it)[2]), r = std::stod((*it)[3]);
    joints.push_back({x - r, y - r, x + r, y + r});
  }
  return joints;
}

std::vector<data::locodata> sets_to_draw() {
  std::ifstream in(std::string(WALSCHAERTS_SOURCE_DIR) + "/tests/tune/sets/proportions.waldata");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<data::locodata> sets = data::read_sets(text.str(), 10).sets;
  sets.insert(sets.begin(), data::defaults());
  return sets;
}

TEST(DimensionDrawing, LabelsCoverNeitherEachOtherNorAJoint) {
  std::vector<data::locodata> sets = sets_to_draw();
  ASSERT_EQ(sets.size(), 5u);
  for (const data::locodata& set : sets) {
    SCOPED_TRACE(set.name);
    std::string svg = page::dimension_drawing(set);
    std::vector<Label> labels = labels_of(svg);
    std::vector<Rect> joints = joints_of(svg);
    ASSERT_GT(labels.size(), 25u);
    ASSERT_GT(joints.size(), 10u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].box.overlaps(labels[j].box))
            << "'" << labels[i].text << "' covers '" << labels[j].text << "'";
      for (const Rect& joint : joints)
        EXPECT_FALSE(labels[i].box.overlaps(joint))
            << "'" << labels[i].text << "' covers the joint at " << joint.left;
    }
    // Every joint drawn is named, those on one place in one label.
    std::string names;
    for (const Label& label : labels) names += " " + label.text + ",";
    for (const char* joint :
         {"A", "B", "C", "D", "D1", "E", "G", "H", "O", "P", "Q", "R", "S", "T"})
      EXPECT_NE(names.find(std::string(" ") + joint + ","), std::string::npos) << joint;
  }
}

}  // namespace
