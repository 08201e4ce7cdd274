#include "data/set_reader.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace {

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// The white space of C's isspace in the "C" locale.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct cursor {
  std::string_view text;
  std::size_t at = 0;

  void skip_blanks() {
    while (at < text.size() && blank(text[at])) ++at;
  }
  // The run of non-blank characters from here (empty at the end of the text).
  std::string_view token() const {
    std::size_t end = at;
    while (end < text.size() && !blank(text[end])) ++end;
    return text.substr(at, end - at);
  }
};

// "%s": one token, of which the record keeps the first 19 characters.
bool read_title(cursor& in, char (&name)[20]) {
  in.skip_blanks();
  std::string_view word = in.token();
  if (word.empty()) return false;
  std::size_t kept = word.size() < sizeof name - 1 ? word.size() : sizeof name - 1;
  std::memcpy(name, word.data(), kept);
  name[kept] = '\0';
  in.at += word.size();
  return true;
}

// "%d": an optional sign and at least one decimal digit.
bool read_valve_type(cursor& in, std::int16_t& piston) {
  in.skip_blanks();
  std::string_view word = in.token();
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  std::size_t first_digit = i;
  long long value = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    if (value <= std::numeric_limits<std::int16_t>::max() + 1LL) value = value * 10 + (word[i] - '0');
  if (i == first_digit) return false;
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    return false;
  piston = static_cast<std::int16_t>(value);
  in.at += i;
  return true;
}

// "%lf": what strtod takes from the start of the token, in the "C" number syntax.
bool read_length(cursor& in, double& value) {
  in.skip_blanks();
  std::string word(in.token());
  if (word.empty()) return false;
  char* end = nullptr;
  double parsed = strtod_l(word.c_str(), &end, c_locale());
  if (end == word.c_str()) return false;
  value = parsed;
  in.at += static_cast<std::size_t>(end - word.c_str());
  return true;
}

bool read_set(cursor& in, locodata& set) {
  double* lengths[] = {&set.yg, &set.pk, &set.eh, &set.qf,  &set.qt, &set.ab, &set.db,
                       &set.dd1, &set.pr, &set.ao, &set.pw, &set.lap, &set.eg, &set.es,
                       &set.cs, &set.d1c, &set.fa, &set.ka, &set.ro};
  if (!read_title(in, set.name) || !read_valve_type(in, set.piston)) return false;
  for (double* length : lengths)
    if (!read_length(in, *length)) return false;
  return true;
}

// Blanks up to and including the line end that closes the last set read.
std::size_t after_line_end(std::string_view text, std::size_t at) {
  std::size_t p = at;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r')) ++p;
  if (p < text.size() && text[p] == '\n') return p + 1;
  return p == text.size() ? p : at;
}

}  // namespace

set_reading read_sets(std::string_view text, std::size_t most) {
  set_reading reading;
  cursor in{text};
  while (reading.sets.size() < most) {
    cursor trial = in;
    locodata set{};
    if (!read_set(trial, set)) break;
    reading.sets.push_back(set);
    in = trial;
  }
  reading.rest = reading.sets.empty() ? 0 : after_line_end(text, in.at);
  return reading;
}

std::string format_set(const locodata& set) {
  static const char format[] =
      "%s\n%d\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n%f\n";
  char name[sizeof set.name];
  std::memcpy(name, set.name, sizeof name);
  name[sizeof name - 1] = '\0';
  locale_t previous = uselocale(c_locale());
  auto print = [&](char* out, std::size_t size) {
    return std::snprintf(out, size, format, name, static_cast<int>(set.piston), set.yg, set.pk,
                         set.eh, set.qf, set.qt, set.ab, set.db, set.dd1, set.pr, set.ao, set.pw,
                         set.lap, set.eg, set.es, set.cs, set.d1c, set.fa, set.ka, set.ro);
  };
  int size = print(nullptr, 0);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) print(text.data(), text.size() + 1);
  uselocale(previous);
  return text;
}
