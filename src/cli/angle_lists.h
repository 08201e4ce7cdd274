#pragma once
#include <string>
#include <vector>

namespace cli {

// The lift-arm angles of an option or a form's field, in the order given; both throw
// std::invalid_argument saying what is wrong.
// "15,0,-15": every item a number.
std::vector<double> angle_list(const std::string& text);
// "FROM:TO:STEP" to FROM, FROM + STEP, ... up to TO, each rounded to the decimals FROM and
// STEP are written with, so that an angle is the number its label reads.
std::vector<double> sweep_angles(const std::string& text);

}  // namespace cli
