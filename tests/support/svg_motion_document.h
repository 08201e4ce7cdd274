#pragma once
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/locodata.h"
#include "export/svg_motion.h"
#include "study/gear_pose.h"

namespace support {

// The numbers in an attribute's text, in order: a path's, a list of points', a transform's.
inline std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> values;
  std::string token;
  for (char c : text + " ") {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
      token += c;
    } else if (!token.empty()) {
      values.push_back(std::stod(token));
      token.clear();
    }
  }
  return values;
}

// The frames of an animation's values, one a crank position.
inline std::vector<std::string> frames_of(const std::string& values) {
  std::vector<std::string> frames;
  std::stringstream in(values);
  for (std::string frame; std::getline(in, frame, ';');) frames.push_back(frame);
  return frames;
}

// The animated SVG of a set at one lift-arm angle, parsed.
struct AnimatedSvg {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed;
};

inline void animate(AnimatedSvg& motion, const data::locodata& set, double angle,
                    const exports::SvgMotionRequest& request = {}) {
  study::PosedGear gear(set);
  std::ostringstream out;
  exports::write_svg_motion(out, gear, angle, request);
  motion.parsed = motion.doc.load_string(out.str().c_str());
}

}  // namespace support
