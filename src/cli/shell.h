#pragma once
#include <CLI/CLI.hpp>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/common_options.h"

// The command line the report and the tuner share: the options every batch program takes,
// how a refusal is told, and how a line is read into a program's options.
namespace cli {

// What each program's --help says of the options they share, in its own words.
struct CommonHelp {
  const char* set;
  const char* ro_criterion;
  const char* jobs;
};

// The most threads --jobs takes.
inline constexpr long most_jobs = 1024;

// One of the words given; --help shows them once, as the option's type name.
CLI::Validator one_of(std::vector<std::string> words);

class Shell {
 public:
  Shell(const char* program, const char* description);

  CLI::App& app() { return app_; }

  // DATAFILE, --set, --ro-criterion, --jobs and --unit, read into `options` once the line
  // is parsed.
  void add_common_options(CommonOptions& options, const CommonHelp& help);

  // An option with one value each time it is given, and that may be given again; `values`
  // holds them in order. A list option splits them with list_items.
  CLI::Option* add_repeatable(const std::string& name, std::vector<std::string>& values,
                              const std::string& help);

  // Reads the command line, then the common options, then lets `complete()` check the
  // program's own and return the Options to run; either throws std::invalid_argument for
  // what the options cannot mean.
  template <class Options, class Complete>
  ParsedLine<Options> parse(int argc, char** argv, Complete complete);

 private:
  void complete_common_options();
  void refuse(const char* why, std::ostream& err) const;

  CLI::App app_;
  CommonOptions* common_ = nullptr;
  std::string criterion_, jobs_, unit_;
};

template <class Options, class Complete>
ParsedLine<Options> Shell::parse(int argc, char** argv, Complete complete) {
  ParsedLine<Options> parsed;
  std::ostringstream out, err;
  try {
    app_.parse(argc, argv);
    complete_common_options();
    parsed.options = complete();
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      parsed.status = app_.exit(e, out, err);  // --help or --version
    } else {
      refuse(e.what(), err);
      parsed.status = exit_bad_input;
    }
  } catch (const std::invalid_argument& e) {
    refuse(e.what(), err);
    parsed.status = exit_bad_input;
  }
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

}  // namespace cli
