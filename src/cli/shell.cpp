/*
 * Declares the options the batch programs share and turns their text into settings after the
 * parse. CLI11 stores DATAFILE and --set straight into the caller's options, while the criterion,
 * the job count and the unit wait as text in the Shell until complete_common_options converts
 * them.
 */
#include "cli/shell.h"

#include <utility>

#include "cli/option_values.h"
#include "platform/usable_cores.h"

namespace cli {

CLI::Validator one_of(std::vector<std::string> words) {
  return CLI::IsMember(std::move(words)).description("");
}

Shell::Shell(const char* program, const char* description) : app_(description, program) {
  app_.set_version_flag("--version", std::string(program) + " " + WALSCHAERTS_VERSION);
  app_.footer(
      "Each option with a value takes one value, so a word after it is the DATAFILE. A LIST is "
      "a comma list in one value, or the option given again. Numbers are written 15, -7.5, .5 "
      "or 1e1; lengths may also be fractions, 11/16 or \"1 3/16\".");
}

void Shell::add_common_options(CommonOptions& options, const CommonHelp& help) {
  // Only the address is kept, here and in the CLI11 bindings, so the options must outlive the
  // parse.
  common_ = &options;
  app_.add_option("DATAFILE", options.datafile,
                  "data file of gear sets (default: the built-in default set)");
  app_.add_option("--set", options.set, help.set)->type_name("N|TITLE");
  app_.add_option("--ro-criterion", criterion_, help.ro_criterion)
      ->check(one_of({"total", "half"}))
      ->type_name("total|half");
  app_.add_option("--jobs", jobs_, help.jobs)->type_name("N");
  app_.add_option("--unit", unit_,
                  "the unit of the set's lengths, shown beside every length (default: none "
                  "shown)")
      ->check(one_of({"in", "mm"}))
      ->type_name("in|mm");
}

// An option given as 15 and again as 20 leaves both in values, in that order, because take_all
// keeps each occurrence.
CLI::Option* Shell::add_repeatable(const std::string& name, std::vector<std::string>& values,
                                   const std::string& help) {
  // One value an occurrence, so that a word after it is the data file.
  return app_.add_option(name, values, help)->expected(1)->allow_extra_args(false)->take_all();
}

void Shell::complete_common_options() {
  // A program that never added the common options has nothing to complete.
  if (!common_) return;
  CommonOptions& options = *common_;
  if (!options.set.empty() && options.datafile.empty())
    throw std::invalid_argument("--set chooses a set of a DATAFILE, and none was given");
  // Any word but total becomes half, which holds only while one_of admits no third word.
  if (!criterion_.empty())
    options.ro_criterion =
        criterion_ == "total" ? gear::RoCriterion::total : gear::RoCriterion::half;
  options.jobs = jobs_.empty() ? platform::usable_cores()
                               : static_cast<unsigned>(whole_value(jobs_, "--jobs", 1, most_jobs));
  // Dereferenced untested, so a word added to the --unit check must also be one that
  // unit_of_symbol knows.
  if (!unit_.empty()) options.unit = *data::unit_of_symbol(unit_);
}

void Shell::refuse(const char* why, std::ostream& err) const {
  // Named like every other message of the program, so that a script's log says whose it is.
  err << app_.get_name() << ": " << why << "\nRun with --help for more information.\n";
}

}  // namespace cli
