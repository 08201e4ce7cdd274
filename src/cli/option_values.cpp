/*
 * Turns option words into numbers and lists, throwing std::invalid_argument with the text it
 * cannot use. The grammar itself lives in the data readers; the functions here add the messages
 * and the range limits, and keep no state between calls.
 */
#include "cli/option_values.h"

#include <cmath>
#include <stdexcept>

#include "data/number_grammar.h"

namespace cli {

namespace {

double read_or_refuse(const data::NumberReading& reading, const std::string& word,
                      const std::string& what) {
  if (reading.fault == data::NumberFault::too_large)
    throw std::invalid_argument(what + " \"" + word + "\" is too large for a number");
  if (!reading) throw std::invalid_argument(what + " \"" + word + "\" is not a number");
  return reading.value;
}

std::string without_blanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

double number_value(const std::string& word, const std::string& what) {
  return read_or_refuse(data::read_number(word), word, what);
}

double length_value(const std::string& word, const std::string& what) {
  return read_or_refuse(data::read_length(word), word, what);
}

long whole_value(const std::string& word, const std::string& what, long low, long high) {
  data::NumberReading reading = data::read_number(word);
  // 1e1 passes as 10 and 2.5 is refused, since the value counts and not its spelling. The range is
  // tested before the cast, which is undefined for a double that a long cannot hold.
  if (!reading || reading.value != std::floor(reading.value) || reading.value < low ||
      reading.value > high)
    throw std::invalid_argument(what + " takes a whole number from " + std::to_string(low) +
                                " to " + std::to_string(high) + ", not \"" + word + "\"");
  return static_cast<long>(reading.value);
}

double lift_arm_angle_value(const std::string& word, const std::string& what) {
  double angle = number_value(word, what);
  if (std::fabs(angle) > greatest_lift_arm_angle)
    throw std::invalid_argument(what + " " + without_blanks(word) +
                                " is outside -90 to 90 degrees");
  return angle;
}

std::vector<std::string> list_items(const std::vector<std::string>& values,
                                    const std::string& option) {
  std::vector<std::string> items;
  for (const std::string& value : values) {
    std::size_t start = 0;
    for (;;) {
      std::size_t comma = value.find(',', start);
      // With no further comma, comma - start is a huge count that substr cuts at the end of the
      // value. "15,20" gives "15" and then, from start 3, "20"; in "15," start 3 equals the size,
      // so the item is empty and refused.
      std::string item = without_blanks(value.substr(start, comma - start));
      if (item.empty())
        throw std::invalid_argument(option + " takes a comma list with no empty item, not \"" +
                                    value + "\"");
      items.push_back(item);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return items;
}

}  // namespace cli
