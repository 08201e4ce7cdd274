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
#include "platform/output_file.h"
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

// The table goes to standard output a row at a time as the angles are solved; the angles
// are kept only for the pictures, which are written once all are known.
class StreamedReport : public ReportSink {
 public:
  StreamedReport(OutputFile& out, ReportFormat format, bool keep_revolutions)
      : out_(out), format_(format), keep_revolutions_(keep_revolutions) {}

  void setup(const locodata& set, const SetupFigures& setup) override {
    kept.set = set;
    kept.setup = setup;
    write(format_head(format_, set, setup));
  }
  void angle(const AngleReport& angle, const Revolution& revolution) override {
    write(format_row(format_, angle, rows_++));
    if (!keep_revolutions_) return;
    kept.angles.push_back(angle);
    kept.revolutions.push_back(revolution);
  }
  void finish() {
    write(format_tail(format_, rows_));
    if (!out_.finish()) throw_write_fault();
  }

  Report kept;

 private:
  void write(const std::string& text) {
    if (!out_.write(text)) throw_write_fault();
  }
  void throw_write_fault() { throw InputFault{"cannot write standard output: " + reason(out_)}; }
  static std::string reason(const OutputFile& file) {
    const std::string& error = file.error();
    std::size_t colon = error.find(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
  }

  OutputFile& out_;
  ReportFormat format_;
  bool keep_revolutions_;
  std::size_t rows_ = 0;
};

void open_output(OutputFile& file, const std::string& path) {
  if (!file.open(path)) throw InputFault{"cannot write " + file.error()};
}

void finish_output(OutputFile& file, const std::string& contents) {
  if (!file.write(contents) || !file.finish()) throw InputFault{"cannot write " + file.error()};
}

}  // namespace

int run_report(const ReportOptions& options) {
  try {
    locodata set = the_set(options);
    if (set.ro == 0 && !options.ro_criterion)
      throw InputFault{std::string("set \"") + set.name +
                       "\" has ro 0; say how to compute it with --ro-criterion total|half"};
    // The chart's file is opened first, so a path that cannot be written is told before the
    // sweep is run.
    OutputFile svg;
    if (!options.svg.empty()) open_output(svg, options.svg);
    OutputFile table;
    open_output(table, "-");
    bool keep_revolutions = !options.svg.empty() || !options.png.empty();
    StreamedReport streamed(table, options.format, keep_revolutions);
    build_report(set, options, streamed);
    streamed.finish();

    if (!options.svg.empty()) finish_output(svg, svg_chart(streamed.kept));
    if (!options.png.empty()) {
      std::string error;
      if (!write_screen_picture(streamed.kept, options.png, &error))
        throw InputFault{"cannot write " + error};
    }
    return 0;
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
