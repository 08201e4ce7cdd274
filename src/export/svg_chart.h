#pragma once
#include <cstddef>
#include <string>

#include "study/results.h"

namespace exports {

// The most ovals one chart shows: more than that are no longer told apart.
inline constexpr std::size_t most_chart_angles = 50;

// The oval diagrams of all angles on one chart: piston position in percent of stroke across,
// valve travel up, the lap and port-width lines, one labelled oval per angle.
std::string svg_chart(const study::Results& report);

// Text made safe for XML character data and attribute values.
std::string xml_escaped(const std::string& text);

}  // namespace exports
