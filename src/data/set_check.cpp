/*
 * Checks a set by walking length_fields in order and stopping at the first value its rule refuses,
 * so a message is about one length. The test and its wording use the same two bounds and must
 * change together.
 */
#include "data/set_check.h"

#include <cmath>
#include <cstdio>

#include "data/fields.h"
#include "data/shortest_number.h"

namespace data {

namespace {

bool keeps(LengthRule rule, double value) {
  double size = std::fabs(value);
  // Negated because a comparison with NaN is false; infinities fail here as well.
  if (!(size <= largest_length)) return false;  // NaN too
  switch (rule) {
    case LengthRule::any_sign:
      return true;
    case LengthRule::positive:
      return value >= smallest_length;
    case LengthRule::zero_or_positive:
      // 0 passes on its own, but 0.0000005 and -1 are refused.
      return value == 0 || value >= smallest_length;
  }
  return false;
}

std::string rule_in_words(LengthRule rule) {
  char range[64];
  switch (rule) {
    case LengthRule::any_sign:
      std::snprintf(range, sizeof range, "a number from %.0f to %.0f", -largest_length,
                    largest_length);
      return range;
    case LengthRule::positive:
    case LengthRule::zero_or_positive:
      // Six decimals show the lower bound as 0.000001; with fewer it would print as zero.
      std::snprintf(range, sizeof range, "a length from %.6f to %.0f", smallest_length,
                    largest_length);
      return rule == LengthRule::positive ? range : std::string("0 (computed) or ") + range;
  }
  return "";
}

// The value as it reads back: shortest digits, "nan", "inf".
std::string shown(double value) { return shortest(value); }

}  // namespace

std::string length_fault(const locodata& set) {
  for (const LengthField& length : length_fields) {
    double value = set.*length.field;
    if (!keeps(length.rule, value))
      return std::string(length.name) + " is " + shown(value) + "; it must be " +
             rule_in_words(length.rule);
  }
  return "";
}

}  // namespace data
