#include "export/json_text.h"

#include <cstdio>

namespace exports {

std::string json_text(const nlohmann::ordered_json& value, int indent) {
  std::string dumped =
      value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The dump escapes C0 already and is valid UTF-8, in which DEL is the byte 0x7F and the
  // C1 controls are the two bytes C2 80 to C2 9F; neither can stand outside a string.
  std::string text;
  text.reserve(dumped.size());
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(dumped[i]);
    unsigned char next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
    unsigned code = c == 0x7F ? 0x7F : c == 0xC2 && next >= 0x80 && next <= 0x9F ? next : 0;
    if (code == 0) {
      text += dumped[i];
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    text += escape;
    if (c == 0xC2) ++i;
  }
  return text;
}

}  // namespace exports
