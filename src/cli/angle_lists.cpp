/*
 * Turns the text of angle, cut-off and crank options into numbers, and throws
 * std::invalid_argument with the offending text when it cannot. Comma lists are split by
 * list_items and each item is then range-checked. FROM:TO:STEP texts become a counted series in
 * which each value is worked out from FROM and rounded. The notch functions strip % signs first,
 * then use the same list and sweep code with cutoff_value in place of lift_arm_angle_value.
 */
#include "cli/angle_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "cli/option_values.h"

namespace cli {

namespace {

constexpr long most_sweep_angles = 1000000;
constexpr double least_sweep_step = 1e-6;
constexpr long most_crank_poses = 3600;  // a pose every tenth of a degree of a turn  // degrees;
                                         // far finer than a lift arm can be set

// The decimals a number is written with ("0.01" 2, "45" 0, "2.5e-1" 2).
std::optional<int> decimals_of(const std::string& word) {
  std::size_t e = word.find_first_of("eE");
  std::string mantissa = word.substr(0, e);
  std::size_t point = mantissa.find('.');
  long places = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
  // The exponent shifts the point: "2.5e-1" has one decimal in 2.5 and gains one from the -1,
  // giving 2 as in 0.25. "1e2" comes to -2 and is returned as 0.
  if (e != std::string::npos) places -= std::strtol(word.c_str() + e + 1, nullptr, 10);
  if (places > 60) return std::nullopt;  // finer than any angle needs
  return static_cast<int>(std::max(0L, places));
}

// FROM + k STEP rounded to `decimals`, so that the angle is the number its label reads.
double rounded_angle(double angle, std::optional<int> decimals) {
  if (!decimals) return angle;
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", *decimals, angle);
  double rounded = std::strtod(text, nullptr);
  return rounded == 0 ? 0 : rounded;  // no -0 from a tiny negative sum
}

// A crank angle of the drawing, whole degrees from -360 to 360.
double crank_value(const std::string& word) {
  double value = 0;
  try {
    value = cli::number_value(word, "--crank");
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("--crank: \"" + word + "\" is no crank angle");
  }
  if (value < -360 || value > 360)
    throw std::invalid_argument("--crank " + word +
                                " is beyond a turn: crank angles run from -360 to 360");
  return value == 0 ? 0 : value;
}

}  // namespace

std::vector<double> angle_list(const std::string& text) {
  return angle_list(std::vector<std::string>{text});
}

std::vector<double> angle_list(const std::vector<std::string>& texts) {
  std::vector<double> angles;
  for (const std::string& item : list_items(texts, "--angles"))
    angles.push_back(lift_arm_angle_value(item, "lift-arm angle"));
  return angles;
}

namespace {

// Cuts one trailing % from the word in place and tells whether it was there.
bool strip_percent(std::string& word) {
  if (word.empty() || word.back() != '%') return false;
  word.pop_back();
  return true;
}

// A mean cut-off in percent of the stroke, either gear's.
double cutoff_value(const std::string& word, const std::string& what) {
  double value = number_value(word, what);
  if (std::fabs(value) > 100)
    throw std::invalid_argument(what + " " + word + "%: a mean cut-off runs from -100% to 100%");
  return value;
}

using ValueReader = double (*)(const std::string&, const std::string&);

// Declared ahead of its body because notch_sweep needs it. Reading FROM and TO through bound lets
// angles and cut-offs share the stepping.
std::vector<double> swept_values(const std::string& text, ValueReader bound);

}  // namespace

std::vector<NotchItem> notch_list(const std::vector<std::string>& texts) {
  std::vector<NotchItem> items;
  for (std::string item : list_items(texts, "--angles")) {
    if (strip_percent(item))
      items.push_back({cutoff_value(item, "cut-off"), true});
    else
      items.push_back({lift_arm_angle_value(item, "lift-arm angle"), false});
  }
  return items;
}

std::vector<NotchItem> notch_sweep(const std::string& text) {
  std::stringstream parts(text);
  std::string bare;
  int percents = 0, count = 0;
  // "10%:40%:5%" leaves bare as "10:40:5" with percents and count both 3, while "10%:40:5" ends
  // with 1 against 3 and is refused.
  for (std::string part; std::getline(parts, part, ':'); ++count) {
    percents += strip_percent(part);
    bare += (count ? ":" : "") + part;
  }
  if (!text.empty() && text.back() == ':') bare += ':';  // refused as any such sweep is
  if (percents != 0 && percents != count)
    throw std::invalid_argument("--sweep " + text +
                                ": a sweep in cut-off has a % sign on each of its parts");
  std::vector<NotchItem> items;
  for (double value : percents ? swept_values(bare, cutoff_value) : sweep_angles(text))
    items.push_back({value, percents > 0});
  return items;
}

std::vector<double> sweep_angles(const std::string& text) {
  return swept_values(text, lift_arm_angle_value);
}

namespace {

std::vector<double> swept_values(const std::string& text, ValueReader bound) {
  std::stringstream words(text);
  std::vector<std::string> parts;
  for (std::string word; std::getline(words, word, ':');) parts.push_back(word);
  // getline yields no empty last part, so "0:10:5:" also splits in three and needs the test on its
  // last character. That test runs only with three parts, when the text cannot be empty.
  if (parts.size() != 3 || text.back() == ':')
    throw std::invalid_argument("--sweep takes FROM:TO:STEP, not \"" + text + "\"");
  double from = bound(parts[0], "--sweep start");
  double to = bound(parts[1], "--sweep end");
  // Only the ends go through bound, so the step is not held to their range here.
  double step = number_value(parts[2], "--sweep step");
  if (step != 0 && std::fabs(step) < least_sweep_step)
    throw std::invalid_argument("--sweep step " + parts[2] +
                                " is too small: a step is at least a millionth of a degree");
  // Zero is tested first so that it never divides. A negative quotient means the step leads away
  // from TO. With FROM equal to TO the quotient is zero, and a step of either sign gives one
  // angle.
  if (step == 0 || (to - from) / step < 0)
    throw std::invalid_argument("--sweep step " + parts[2] + " does not lead from " + parts[0] +
                                " to " + parts[1]);
  // Counted steps rather than a running sum, so 0.01 steps land on the hundredths.
  double span = (to - from) / step;
  // Tested before the cast to long and the reserve, so that a huge span reaches neither.
  if (span > most_sweep_angles)
    throw std::invalid_argument("--sweep " + text + " gives more than a million angles");
  // The 1e-9 makes up for a quotient just under a whole number: 0:0.3:0.1 divides to
  // 2.9999999999999996 and still gives 4 angles, not 3. A TO that lies off the steps is left out:
  // 0:10:4 gives 0, 4 and 8.
  long count = static_cast<long>(std::floor(span + 1e-9)) + 1;
  std::optional<int> decimals;
  std::optional<int> from_decimals = decimals_of(parts[0]), step_decimals = decimals_of(parts[2]);
  // The finer of the two is used: FROM 0.25 with STEP 0.5 needs 2 decimals for 0.25, 0.75 and so
  // on. If either count is missing, nothing is rounded.
  if (from_decimals && step_decimals) decimals = std::max(*from_decimals, *step_decimals);
  std::vector<double> angles;
  angles.reserve(count);
  // With FROM 0 and STEP 0.1, k = 3 gives 0.30000000000000004, which one decimal turns into 0.3.
  for (long k = 0; k < count; ++k) angles.push_back(rounded_angle(from + k * step, decimals));
  return angles;
}

}  // namespace

std::vector<double> crank_angles(const std::string& text) {
  if (text.find(':') == std::string::npos) {
    std::vector<double> cranks;
    for (const std::string& item : cli::list_items({text}, "--crank"))
      cranks.push_back(crank_value(item));
    return cranks;
  }
  std::vector<std::string> parts;
  // Splitting with find keeps an empty last part, so "0:90:10:" has four parts and the count alone
  // refuses it.
  std::size_t from = 0;
  for (std::size_t colon; (colon = text.find(':', from)) != std::string::npos; from = colon + 1)
    parts.push_back(text.substr(from, colon - from));
  parts.push_back(text.substr(from));
  if (parts.size() != 3)
    throw std::invalid_argument("--crank takes a list or FROM:TO:STEP, not \"" + text + "\"");
  double first = crank_value(parts[0]), last = crank_value(parts[1]), step = crank_value(parts[2]);
  if (step == 0 || (last - first) / step < 0)
    throw std::invalid_argument("--crank step " + parts[2] + " does not lead from " + parts[0] +
                                " to " + parts[1]);
  double span = (last - first) / step;
  // Both ends count, so a span of 3600 would make 3601 poses: 0:360:0.1 is refused and 0:359.9:0.1
  // gives 3600. Standing before the cast, the test also stops the huge span of a tiny step.
  if (span >= most_crank_poses)
    throw std::invalid_argument("--crank " + text + " gives more than " +
                                std::to_string(most_crank_poses) + " poses");
  // Counted steps, each rounded to the decimals FROM and STEP are written with, so that a
  // pose is the crank angle its block is named by.
  long count = static_cast<long>(std::floor(span + 1e-9)) + 1;
  std::optional<int> decimals;
  std::optional<int> from_decimals = decimals_of(parts[0]), step_decimals = decimals_of(parts[2]);
  if (from_decimals && step_decimals) decimals = std::max(*from_decimals, *step_decimals);
  std::vector<double> cranks;
  for (long k = 0; k < count; ++k) cranks.push_back(rounded_angle(first + k * step, decimals));
  return cranks;
}

}  // namespace cli
