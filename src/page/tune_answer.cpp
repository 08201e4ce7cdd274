/*
 * Turns a JSON request into a run of the tuner, or into a set appended to a data file, and answers
 * with JSON text. A tuning request is first rewritten as command line words, so the tuner's own
 * parser checks the options, and a design travels through a scratch data file. The starting set is
 * then chosen and prepared before the search runs. Both entry points read a design through
 * read_study_request, so it meets the same rules in each.
 */
#include "page/tune_answer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "cli/exit_status.h"
#include "cli/set_choice.h"
#include "data/datafile.h"
#include "data/visible_text.h"
#include "export/json_text.h"
#include "page/study_request.h"
#include "tune/run_echo.h"
#include "tune/tune.h"
#include "tune/tune_options.h"
#include "tune/tune_output.h"

namespace page {

namespace {

using Json = nlohmann::ordered_json;

std::string answer_text(int status, const std::string& messages, const std::string& tuning = "") {
  Json answer{{"status", status}};
  // Parsed back so that the tuning nests as an object instead of a quoted string.
  if (!tuning.empty()) answer["tuning"] = Json::parse(tuning);
  answer["messages"] = messages;
  return exports::json_text(answer, -1);
}

// A design of the request, read as the study reads one, becomes the only set of a data
// file of its own, which the tuner then reads as it reads any.
std::string design_file(const Json& request, const std::string& path) {
  StudyRequest study = read_study_request(Json{{"design", request.at("design")}}.dump());
  // append adds to what a file already holds, so the design of an earlier run must go first; a
  // missing file is no matter here.
  std::remove(path.c_str());
  std::string why;
  if (!data::append(*study.design, path.c_str(), &why))
    throw std::runtime_error("the design could not be written for the tuner: " + why);
  return path;
}

// The command line the native tuner would be given, with the page's own words last: its
// JSON, no progress line, one thread.
std::vector<std::string> command_line(const Json& request, const std::string& scratch) {
  std::vector<std::string> words{"walschaerts-tune"};
  if (request.contains("arguments"))
    for (const Json& word : request.at("arguments")) words.push_back(word.get<std::string>());
  words.insert(words.end(), {"--format", "json", "--quiet", "--jobs", "1"});
  // A design wins when the request has a "datafile" as well.
  if (request.contains("design"))
    words.push_back(design_file(request, scratch));
  else if (request.contains("datafile"))
    words.push_back(request.at("datafile").get<std::string>());
  return words;
}

}  // namespace

std::string answer_tuning(const std::string& request_text, const TuneProgress& progress,
                          double every_seconds, const std::string& scratch) {
  std::vector<std::string> words;
  try {
    words = command_line(Json::parse(request_text), scratch);
  } catch (const RequestFault& fault) {
    // RequestFault is itself a std::exception, so it is caught first, and its words go back
    // without the prefix used below.
    return answer_text(cli::exit_bad_input, fault.what());
  } catch (const std::exception& error) {
    return answer_text(cli::exit_bad_input,
                       std::string("the tuning request is not right: ") + error.what());
  }
  // These pointers lead into `words`, which must not change while they are in use. The closing
  // null is not counted in the size passed on.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  auto parsed = tune::parse_tune_command_line(static_cast<int>(words.size()), argv.data());
  // Without options there is nothing to run: the parser's own status goes back with whatever it
  // wrote.
  if (!parsed.options) return answer_text(parsed.status, parsed.err + parsed.out);
  const tune::TuneOptions& options = *parsed.options;
  try {
    data::locodata start = cli::set_to_run(options);
    tune::TuneStart prepared = tune::prepare_tuning(options, start);
    // An infeasible start ends the call before any search, whereas one that merely breaks limits
    // goes on with a note in the messages.
    if (!prepared.start.feasible)
      return answer_text(prepared.start.target_refused ? cli::exit_bad_input : cli::exit_gear_fails,
                         "the starting set \"" + data::visible_text(start.name) +
                             "\" cannot be tuned: " + prepared.start.fault);
    std::string messages;
    if (!prepared.start.acceptable())
      messages = "the starting set breaks " +
                 tune::list_text(tune::broken_limits(prepared.problem, prepared.start)) +
                 "; searching for a set that keeps every limit";

    std::atomic<bool> stop{false};
    auto began = std::chrono::steady_clock::now();
    // Starting one interval back lets the first call through: with 0.5, a call at 0.1 s gives 0.6
    // and is told, one at 0.3 s gives 0.2 and is skipped.
    double told = -every_seconds;
    auto each = [&](const tune::SearchWatch& watch) {
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      if (seconds - told < every_seconds) return;
      told = seconds;
      // The page is asked about stopping only when it is told figures, so a stop can wait for
      // about an interval.
      if (progress(watch.variants.load(), watch.best.load(), seconds, options.max_evals))
        stop = true;
    };
    tune::TuneOutcome outcome = tune::tune(prepared.problem, prepared.start, options, &stop, each);
    outcome.start_full_gear = prepared.full_gear;
    // A stopped search still returns its tuning; only the status differs.
    return answer_text(outcome.stopped ? cli::exit_interrupted : cli::exit_done, messages,
                       tune::tune_json(outcome, options, false));
  } catch (const tune::TuneInputFault& fault) {
    return answer_text(cli::exit_bad_input, fault.what());
  } catch (const cli::SetChoiceFault& fault) {
    return answer_text(cli::exit_bad_input, fault.what());
  }
}

std::string append_design(const std::string& request_text, const std::string& path) {
  try {
    StudyRequest study = read_study_request(request_text);
    // A study request may leave the design out, so its absence has to be caught here.
    if (!study.design)
      return exports::json_text(Json{{"ok", false}, {"why", "no design was given"}}, -1);
    std::string why;
    if (!data::append(*study.design, path.c_str(), &why))
      return exports::json_text(Json{{"ok", false}, {"why", why}}, -1);
    // Counted by reading the file again after the append, so the new set is included.
    std::size_t sets = 0;
    data::for_each_set(path, [&](const data::locodata&) { return ++sets, true; });
    Json answer{{"ok", true}, {"sets", sets}};
    if (sets > data::data_file_most_sets)
      answer["note"] = "the interactive program's chooser offers only the first " +
                       std::to_string(data::data_file_most_sets) + " sets";
    return exports::json_text(answer, -1);
  } catch (const std::exception& error) {
    return exports::json_text(Json{{"ok", false}, {"why", error.what()}}, -1);
  }
}

}  // namespace page
