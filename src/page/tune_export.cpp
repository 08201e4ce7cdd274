// The tuner's call in the engine module, run from the tuner's worker (web/tune-worker.js)
// with a request's JSON text. The worker cannot take a message while the call runs, so the
// progress is posted from inside it, and the stop button is read from there too:
// Module.tuneProgress (set by the worker) posts the figures and says whether to stop.
#include <emscripten/emscripten.h>

#include <string>

#include "page/tune_answer.h"

// clang-format off
EM_JS(int, tune_progress, (double variants, double best, double seconds, double budget), {
  return Module.tuneProgress ? (Module.tuneProgress(variants, best, seconds, budget) ? 1 : 0) : 0;
});
// clang-format on

// The answer's JSON text stays where it is until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* walschaerts_tune(const char* request,
                                                             double every_seconds) {
  static std::string answer;
  answer = page::answer_tuning(
      request,
      [](long variants, double best, double seconds, long budget) {
        return tune_progress(static_cast<double>(variants), best, seconds,
                             static_cast<double>(budget)) != 0;
      },
      every_seconds, "/tune/design");
  return answer.c_str();
}

// The design of `request` ({"design": ...}) appended to the data file at `path`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* walschaerts_append_design(const char* request,
                                                                      const char* path) {
  static std::string answer;
  answer = page::append_design(request, path);
  return answer.c_str();
}
