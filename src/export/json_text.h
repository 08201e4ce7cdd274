#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace exports {

// `value` as JSON text, indented by `indent` spaces a level (-1: all on one line). A title
// may hold any bytes: what is not UTF-8 becomes U+FFFD, so the document stays valid, and
// every control character, C0, DEL and C1 (U+0000 to U+001F, U+007F to U+009F), is written
// as an escape, so that a document shown on a terminal cannot drive it.
std::string json_text(const nlohmann::ordered_json& value, int indent);

}  // namespace exports
