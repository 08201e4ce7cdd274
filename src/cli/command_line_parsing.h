#pragma once
#include <CLI/CLI.hpp>

#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"

namespace cli {

// One of the words given; --help shows them once, as the option's type name.
inline CLI::Validator one_of(std::vector<std::string> words) {
  return CLI::IsMember(std::move(words)).description("");
}

inline void refuse(const CLI::App& app, const char* why, std::ostream& err) {
  err << app.get_name() << ": " << why << "\nRun with --help for more information.\n";
}

// A finite number that is the whole of `word`; what it is for names it in the refusal.
inline double number_argument(const std::string& word, const std::string& what) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != word.size() || !std::isfinite(value))
    throw std::invalid_argument(what + " \"" + word + "\" is not a number");
  return value;
}

// Reads the command line into `app`'s options, then lets `complete()` check them and return
// the Options to run; it throws std::invalid_argument for what the options cannot mean.
template <class Options, class Complete>
ParsedLine<Options> parse_with(CLI::App& app, int argc, char** argv, Complete complete) {
  ParsedLine<Options> parsed;
  std::ostringstream out, err;
  try {
    app.parse(argc, argv);
    parsed.options = complete();
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      parsed.status = app.exit(e, out, err);  // --help or --version
    } else {
      refuse(app, e.what(),
             err);  // named like every other refusal, so a script's log says whose it is
      parsed.status = usage_status;
    }
  } catch (const std::invalid_argument& e) {
    refuse(app, e.what(), err);
    parsed.status = usage_status;
  }
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

}  // namespace cli
