#include "params/set_chooser.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/set_check.h"
#include "data/visible_text.h"
#include "input/input.h"
#include "platform/console.h"

namespace params {

namespace {

data::locodata defaults_after_key() {
  std::printf("default values will be used\n");
  std::printf("any key to continue");
  platform::wait_for_key();
  return data::defaults();
}

// A line whose start is a decimal integer, after blanks and empty lines; the rest of the
// line is not looked at. A number beyond any slot reads as 0, which no slot has.
int read_selection() {
  for (;;) {
    std::string line = platform::console_read_line();
    std::size_t i = line.find_first_not_of(" \t\v\f\r");
    if (i == std::string::npos) continue;
    bool negative = false;
    if (line[i] == '+' || line[i] == '-') negative = line[i++] == '-';
    std::size_t first_digit = i;
    long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
      value = value > 1000000 ? value : value * 10 + (line[i] - '0');
    if (i == first_digit) {
      std::puts("Try again");
      continue;
    }
    if (value > 1000000) return 0;
    return static_cast<int>(negative ? -value : value);
  }
}

int select_set(int max_i) {
  for (;;) {
    int selection = read_selection();
    if (selection >= 1 && selection <= max_i) return selection;
    std::printf("selection doesn't exist, try again\t");
  }
}

void delete_from_file(const char* filename, const std::vector<data::locodata>& deleted) {
  std::string why;
  if (data::delete_sets(filename, deleted, &why)) return;
  std::printf("%s\n", why.c_str());
  std::printf("any key to continue");
  platform::wait_for_key();
}

// A valve type other than the gear's two, from a file made by hand: the user says which of
// the two is meant for this run; the file keeps what it holds.
void ask_valve_type(data::locodata& set) {
  std::printf("the valve type of %s is %d: 1 means piston valves, -1 slide valves\n",
              data::visible_text(set.name).c_str(), static_cast<int>(set.piston));
  std::printf("piston or slide valves (P/S)?\t");
  set.piston = input::choose("PS") == 'P' ? 1 : -1;
  std::printf("%s\n", set.piston == 1 ? "piston valves" : "slide valves");
}

// A set whose lengths no gear can have is not loaded: the user is told why.
bool usable(const data::locodata& set) {
  std::string fault = data::length_fault(set);
  if (fault.empty()) return true;
  std::printf("\n%s cannot be used: %s\n\n", data::visible_text(set.name).c_str(), fault.c_str());
  return false;
}

data::locodata set_from_file(const char* filename) {
  data::DataFileSets file;
  std::string why;
  data::DataFileFault fault = data::read_data_file(filename, file, &why);
  if (fault != data::DataFileFault::none) {
    std::printf("cannot open file %s\n", filename);
    if (fault == data::DataFileFault::not_a_file) std::printf("(%s)\n", why.c_str());
    return defaults_after_key();
  }
  std::vector<data::locodata>& sets = file.sets;
  if (sets.empty()) {
    std::printf("no complete data set in file %s\n", filename);
    return defaults_after_key();
  }
  if (sets.size() == 1) return usable(sets[0]) ? sets[0] : defaults_after_key();

  std::vector<data::locodata> deleted;
  std::optional<data::locodata> loaded;
  while (!loaded && sets.size() > 1) {
    std::printf("Files available are:-\n\n");
    for (std::size_t i = 0; i < sets.size(); ++i)
      std::printf("%d %s\n", static_cast<int>(i + 1), data::visible_text(sets[i].name).c_str());
    std::printf("\nselect loco\t");
    std::size_t selected = static_cast<std::size_t>(select_set(static_cast<int>(sets.size())) - 1);
    std::printf("\nLoad or Delete?\n\n");
    if (input::choose("LD") == 'D') {
      deleted.push_back(sets[selected]);
      sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(selected));
      platform::clrscr();
    } else if (usable(sets[selected])) {
      loaded = sets[selected];
    }
  }
  if (!deleted.empty()) delete_from_file(filename, deleted);
  if (loaded) return *loaded;
  return usable(sets[0]) ? sets[0] : defaults_after_key();
}

}  // namespace

data::locodata choose_set(const char* filename) {
  data::locodata chosen = set_from_file(filename);
  if (chosen.piston != 1 && chosen.piston != -1) ask_valve_type(chosen);
  return chosen;
}

}  // namespace params
