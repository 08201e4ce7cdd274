#include "input/number_text.h"

#include <charconv>
#include <climits>
#include <system_error>

double leading_double(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed);
  (void)end;
  return error == std::errc() ? value : 0.0;
}

int leading_int(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  (void)end;
  if (error == std::errc::result_out_of_range) return !text.empty() && text[0] == '-' ? INT_MIN : INT_MAX;
  return error == std::errc() ? value : 0;
}
