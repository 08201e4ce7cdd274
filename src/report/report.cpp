/*
 * Runs the batch report from options to exit status. run_report opens the chosen output files,
 * then lets study::run drive a StreamedReport, which prints the table while it collects the angles
 * and, for the pictures, the notches. Once the sweep is over, the pictures are made from what was
 * kept and MotionOutputs poses the gear again for its own files. Faults travel as exceptions and
 * become a message and a status only in run_report.
 */
#include "report/report.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/set_choice.h"
#include "export/formats.h"
#include "export/gltf_writer.h"
#include "export/output_stream.h"
#include "export/posed_drawing.h"
#include "export/poses.h"
#include "export/screen_picture.h"
#include "export/svg_chart.h"
#include "export/svg_motion.h"
#include "gear/gear.h"
#include "numerics/solvers.h"
#include "platform/graphics.h"
#include "platform/output_file.h"
#include "platform/png_writer.h"
#include "study/gear_pose.h"
#include "study/study.h"

namespace report {

namespace {

// A fault of the input that ends the report with status 2.
class InputFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The table goes to standard output a row at a time as the notches are solved (unless
// `out` is null: another output has standard output); the notches are kept only for the
// pictures, which are written once all are known.
class StreamedReport : public study::Sink {
 public:
  // A null out turns off the table alone: the set, the angles and any kept notches are still
  // collected for the other outputs.
  StreamedReport(platform::OutputFile* out, exports::ReportFormat format, data::Unit unit,
                 bool keep_notches, bool targets)
      : out_(out), format_(format), unit_(unit), keep_notches_(keep_notches), targets_(targets) {}

  // Must come before the first notch, because it writes the head of the table. The set saved here
  // is also the one the motion outputs pose later.
  void setup(const data::locodata& set, const study::SetupFigures& setup) override {
    kept.set = set;
    kept.setup = setup;
    write(exports::format_head(format_, set, setup, unit_, targets_));
  }
  // Only formats the row and changes nothing; notch receives the text and writes it.
  std::string row_text(const study::AngleReport& angle, std::size_t index) const override {
    return out_ ? exports::format_row(format_, angle, index, targets_) : std::string();
  }
  // Rows, angles and notes are gathered for each notch, since the tail and the motion outputs need
  // them even when the notches themselves are not kept.
  void notch(const study::Notch& notch, const std::string& text) override {
    ++rows_;
    angles.push_back(notch.events.angle);
    notes_.add(notch.events);
    write(text);
    if (keep_notches_) kept.notches.push_back(notch);
  }
  // Call once, after the last notch: the tail depends on the row count and on the notes gathered
  // from the rows.
  void finish() {
    write(exports::format_tail(format_, rows_, notes_));
    if (out_ && !out_->finish()) throw_write_fault();
  }

  study::Results kept;
  std::vector<double> angles;  // as solved: a notch asked for by its cut-off at its angle found

 private:
  void write(const std::string& text) {
    if (out_ && !out_->write(text)) throw_write_fault();
  }
  void throw_write_fault() { throw InputFault{"cannot write standard output: " + reason(*out_)}; }
  // Drops the leading path from the file's error, as the message already names standard output:
  // "a: b" becomes "b". A text without a colon and space is used whole.
  static std::string reason(const platform::OutputFile& file) {
    const std::string& error = file.error();
    std::size_t colon = error.find(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
  }

  platform::OutputFile* out_;
  exports::ReportFormat format_;
  data::Unit unit_;
  bool keep_notches_;
  bool targets_;
  std::size_t rows_ = 0;
  exports::TableNotes notes_;
};

void open_output(platform::OutputFile& file, const std::string& path) {
  if (!file.open(path)) throw InputFault{"cannot write " + file.error()};
}

void finish_output(platform::OutputFile& file, const std::string& contents) {
  if (!file.write(contents) || !file.finish()) throw InputFault{"cannot write " + file.error()};
}

// The poses, the drawing and the animation, each a file of its own opened before the
// sweep, from the same gear as the table; a file is replaced only once it is complete.
class MotionOutputs {
 public:
  // Keeps a reference to the options, which must outlive this object. The first path that cannot
  // be opened throws, so no later one is tried.
  explicit MotionOutputs(const ReportOptions& options) : options_(options) {
    if (!options.poses.empty()) open_output(poses_, options.poses);
    if (!options.dxf.empty()) open_output(dxf_, options.dxf);
    if (!options.svg_motion.empty()) open_output(svg_motion_, options.svg_motion);
    if (!options.gltf.empty()) open_output(gltf_, options.gltf);
  }

  void write(const data::locodata& set, const std::vector<double>& angles) {
    const ReportOptions& o = options_;
    // Returns before the gear is built when no motion output was asked for.
    if (o.poses.empty() && o.dxf.empty() && o.svg_motion.empty() && o.gltf.empty()) return;
    try {
      study::PosedGear gear(set);
      if (!o.poses.empty())
        stream_into(poses_, [&](std::ostream& out) {
          exports::write_poses(out, gear, angles, o.step, o.poses_format, o.unit, o.cutoff_targets);
        });
      // The drawing and the SVG animation show the first angle only, while the poses and the glTF
      // file take all of them. The list must therefore not be empty when either of the first two
      // is wanted.
      if (!o.dxf.empty()) write_drawing(gear, angles.front());
      if (!o.svg_motion.empty())
        stream_into(svg_motion_, [&](std::ostream& out) {
          exports::write_svg_motion(
              out, gear, angles.front(),
              {o.step, o.seconds_per_turn, o.motion_labels, o.unit, o.cutoff_targets.front()});
        });
      if (!o.gltf.empty())
        stream_into(gltf_, [&](std::ostream& out) {
          exports::write_gltf(out, gear,
                              {angles, o.step, o.seconds_per_turn, o.unit, !gltf_text(o.gltf)});
        });
    } catch (const numerics::SolverError& failure) {
      // A solver failure while posing gets the same exception type as one in the sweep, so
      // run_report ends with the same status for both.
      throw study::GearFailure("while posing the gear", failure.what());
    }
  }

 private:
  // Flushes before testing the stream, so a failure on the last buffered bytes is seen too. After
  // a failed write finish is not called, and the file is not completed.
  static void stream_into(platform::OutputFile& file,
                          const std::function<void(std::ostream&)>& write) {
    exports::OutputFileStream out(file);
    write(out);
    out.flush();
    if (!out || !file.finish()) throw InputFault{"cannot write " + file.error()};
  }

  void write_drawing(study::PosedGear& gear, double angle) {
    const ReportOptions& o = options_;
    exports::DxfDrawing drawing =
        exports::gear_drawing_of(gear, angle, o.cranks, o.envelope, o.step);
    stream_into(dxf_, [&](std::ostream& out) { drawing.write(out, o.dxf_version, o.unit); });
  }

  // A name ending in .gltf (any case) is the text form; anything else the binary one.
  static bool gltf_text(const std::string& path) {
    // The length test keeps size() - 5 from wrapping round on a path shorter than five characters.
    std::string tail = path.size() >= 5 ? path.substr(path.size() - 5) : "";
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".gltf";
  }

  const ReportOptions& options_;
  platform::OutputFile poses_, dxf_, svg_motion_, gltf_;
};

// A path of "-" means standard output; a single one is enough to suppress the table.
bool takes_standard_output(const ReportOptions& options) {
  for (const std::string* path : {&options.svg, &options.png, &options.poses, &options.dxf,
                                  &options.svg_motion, &options.gltf})
    if (*path == "-") return true;
  return false;
}

}  // namespace

int run_report(const ReportOptions& options) {
  try {
    data::locodata set = cli::set_to_run(options);
    // The pictures' files are opened first, so a path that cannot be written is told before
    // the sweep is run.
    platform::OutputFile svg, png;
    if (!options.svg.empty()) open_output(svg, options.svg);
    if (!options.png.empty()) open_output(png, options.png);
    MotionOutputs motion(options);
    // An output sent to standard output takes the place of the table.
    platform::OutputFile table;
    bool table_printed = !takes_standard_output(options);
    if (table_printed) open_output(table, "-");
    study::Definition definition = study_definition(options);
    definition.set = set;
    // Only the two pictures need whole revolutions. The same flag tells StreamedReport to keep the
    // notches, so a run without pictures does not store them.
    definition.keep.revolutions = !options.svg.empty() || !options.png.empty();
    StreamedReport streamed(table_printed ? &table : nullptr, options.format, options.unit,
                            definition.keep.revolutions, !definition.cutoff_targets.empty());
    study::run(definition, streamed);
    streamed.finish();

    if (!options.svg.empty()) finish_output(svg, exports::svg_chart(streamed.kept));
    if (!options.png.empty()) {
      // Draws into the shared graphics screen, which encode_png then reads, so the drawing has to
      // come first.
      exports::draw_screen_picture(streamed.kept);
      std::string bytes, error;
      if (!platform::encode_png(platform::graphics_screen(), &bytes, &error))
        throw InputFault{"cannot write " + options.png + ": " + error};
      finish_output(png, bytes);
    }
    // Uses the set as the study handed it to setup, and the angles as solved, so these files agree
    // with the table.
    motion.write(streamed.kept.set, streamed.angles);
    return cli::exit_done;
  } catch (const InputFault& fault) {
    std::fprintf(stderr, "walschaerts-report: %s\n", fault.what());
    return cli::exit_bad_input;
  } catch (const study::TargetRefused& refused) {
    std::fprintf(stderr, "walschaerts-report: %s\n", refused.what());
    return cli::exit_bad_input;
  } catch (const cli::SetChoiceFault& fault) {
    std::fprintf(stderr, "walschaerts-report: %s\n", fault.what());
    return cli::exit_bad_input;
  } catch (const study::GearFailure& failure) {
    std::fprintf(stderr, "walschaerts-report: the gear cannot be assembled %s: %s",
                 failure.where.c_str(), failure.message.c_str());
    // The failure text may or may not end in a newline; one is added only when it is lacking. The
    // empty test comes first because back() needs at least one character.
    if (failure.message.empty() || failure.message.back() != '\n') std::fputc('\n', stderr);
    return cli::exit_gear_fails;
  }
}

}  // namespace report
