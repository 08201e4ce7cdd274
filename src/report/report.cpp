#include "report/report.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "data/set_reader.h"
#include "gear/gear.h"
#include "numerics/solvers.h"
#include "platform/replace_file.h"
#include "report/formats.h"
#include "report/report_builder.h"
#include "report/screen_picture.h"
#include "report/svg_chart.h"

namespace {

constexpr int bad_input = 2;
constexpr int gear_fails = 3;

// A fault of the input that ends the report with status 2.
struct InputFault {
  std::string message;
};

std::string titles_of(const std::vector<locodata>& sets) {
  std::string list;
  for (std::size_t i = 0; i < sets.size(); ++i)
    list += "\n  " + std::to_string(i + 1) + " " + sets[i].name;
  return list;
}

std::vector<locodata> sets_of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputFault{"cannot read " + path + ": " + std::strerror(errno)};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw InputFault{"cannot read " + path + ": " + std::strerror(errno)};
  std::vector<locodata> sets = read_sets(text.str(), std::numeric_limits<std::size_t>::max()).sets;
  if (sets.empty()) throw InputFault{path + " holds no complete gear set"};
  return sets;
}

// --set N (1-based) or --set TITLE; with neither, the file must hold one set only.
locodata chosen_set(const std::vector<locodata>& sets, const std::string& wanted,
                    const std::string& path) {
  if (wanted.empty()) {
    if (sets.size() == 1) return sets.front();
    throw InputFault{path + " holds " + std::to_string(sets.size()) +
                     " sets; choose one with --set N or --set TITLE:" + titles_of(sets)};
  }
  for (const locodata& set : sets)
    if (wanted == set.name) return set;
  char* end = nullptr;
  long number = std::strtol(wanted.c_str(), &end, 10);
  if (*end == '\0' && number >= 1 && static_cast<std::size_t>(number) <= sets.size())
    return sets[number - 1];
  throw InputFault{"no set \"" + wanted + "\" in " + path + "; its sets are:" + titles_of(sets)};
}

locodata the_set(const ReportOptions& options) {
  if (options.datafile.empty()) return defaults();
  return chosen_set(sets_of_file(options.datafile), options.set, options.datafile);
}

void write_output(const std::string& path, const std::string& contents) {
  std::string error;
  if (!replace_file(path, contents, &error)) throw InputFault{"cannot write " + error};
}

}  // namespace

int run_report(const ReportOptions& options) {
  try {
    locodata set = the_set(options);
    if (set.ro == 0 && !options.ro_criterion)
      throw InputFault{std::string("set \"") + set.name +
                       "\" has ro 0; say how to compute it with --ro-criterion total|half"};
    bool keep_revolutions = !options.svg.empty() || !options.png.empty();
    Report report = build_report(set, options, keep_revolutions);

    std::string table = options.format == ReportFormat::csv    ? format_csv(report)
                        : options.format == ReportFormat::json ? format_json(report)
                                                               : format_text(report);
    if (!options.svg.empty()) write_output(options.svg, svg_chart(report));
    if (!options.png.empty()) {
      std::string error;
      if (!write_screen_picture(report, options.png, &error))
        throw InputFault{"cannot write " + options.png + ": " + error};
    }
    std::fputs(table.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : bad_input;
  } catch (const InputFault& fault) {
    std::fprintf(stderr, "walschaerts-report: %s\n", fault.message.c_str());
    return bad_input;
  } catch (const GearFailure& failure) {
    std::fprintf(stderr, "walschaerts-report: the gear cannot be assembled %s: %s",
                 failure.where.c_str(), failure.message.c_str());
    if (failure.message.empty() || failure.message.back() != '\n') std::fputc('\n', stderr);
    return gear_fails;
  }
}
