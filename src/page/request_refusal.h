#pragma once
#include <string>

namespace page {

// The answer to a request the engine will not run: {"status": status, "error": error}, with
// "field" naming the form's field at fault where one is given.
std::string refusal(int status, const std::string& error, const std::string& field = "");

// The answer to a request the engine could not run, for the exception being handled (call
// it only from a catch block): {"status": 2, "error": why} for a request, a set choice or a
// cut-off that cannot be had, with "field" naming the form's field it lies at ("angles" for
// the notches) where one does; {"status": 3, "error": "the gear cannot be assembled ..."}
// when a solver gave up; anything else {"status": 2, "error": "<doing>: what"}.
std::string refusal_of_caught(const std::string& doing);

}  // namespace page
