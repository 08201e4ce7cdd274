#pragma once
#include <string>
#include <vector>

namespace cli {

// The lift-arm angles of an option or a form's field, in the order given; each throws
// std::invalid_argument saying what is wrong. Every angle is a number from -90 to 90.
// "15,0,-15": a comma list with no empty item.
std::vector<double> angle_list(const std::string& text);
// The lists of an --angles given several times, one after another.
std::vector<double> angle_list(const std::vector<std::string>& texts);
// "FROM:TO:STEP" to FROM, FROM + STEP, ... up to TO, each rounded to the decimals FROM and
// STEP are written with, so that an angle is the number its label reads.
std::vector<double> sweep_angles(const std::string& text);

}  // namespace cli
