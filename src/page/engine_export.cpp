// The engine module of the page: its exported functions, called from the workers with a
// request's JSON text.
#include <emscripten/emscripten.h>

#include <string>

#include "page/data_file_answer.h"
#include "page/picture_answer.h"
#include "page/study_answer.h"

// The answer's JSON text stays where it is until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* walschaerts_study(const char* request) {
  static std::string answer;
  answer = page::answer_study(request);
  return answer.c_str();
}

// The data file's listing, append and deletion (page/data_file_answer.h); the answer stays
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* walschaerts_data_file(const char* request) {
  static std::string answer;
  answer = page::answer_data_file(request);
  return answer.c_str();
}

// The moving picture of one notch, every frame of a revolution (page/picture_answer.h); the
// answer stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* walschaerts_picture(const char* request) {
  static std::string answer;
  answer = page::answer_picture(request);
  return answer.c_str();
}
