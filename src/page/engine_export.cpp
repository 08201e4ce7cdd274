// The engine module of the page: its one exported function, called from the report worker
// (web/report-worker.js) with a request's JSON text.
#include <emscripten/emscripten.h>

#include <string>

#include "page/study_answer.h"

// The answer's JSON text stays where it is until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* walschaerts_study(const char* request) {
  static std::string answer;
  answer = page::answer_study(request);
  return answer.c_str();
}
