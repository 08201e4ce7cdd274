#pragma once
#include <string>
#include <vector>

// The values of the batch programs' options, read by the one number grammar. Each reader
// throws std::invalid_argument with a message that names what the value is for (`what`,
// an option's name or a part of its value).
namespace cli {

// Lift-arm angles run from full gear backwards to full gear forwards within a quarter turn
// of the lift arm either side of mid gear.
inline constexpr double greatest_lift_arm_angle = 90;

double number_value(const std::string& word, const std::string& what);
// A number, or a fraction of whole numbers as lengths are given in inches ("1 3/16").
double length_value(const std::string& word, const std::string& what);
// A whole number from `low` to `high`; the refusal gives the range.
long whole_value(const std::string& word, const std::string& what, long low, long high);
// A lift-arm angle in degrees, from -90 to 90.
double lift_arm_angle_value(const std::string& word, const std::string& what);

// The items of a list option, in order: every value it was given (the option may be
// repeated) split at its commas, each item trimmed of blanks. An empty item ("15,", ",15",
// "15,,20") is refused, as it is more likely a slip than a wish.
std::vector<std::string> list_items(const std::vector<std::string>& values,
                                    const std::string& option);

}  // namespace cli
