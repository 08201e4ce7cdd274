#include "export/json_text.h"

#include <cstdio>

namespace exports {

namespace {

// Where the next DEL or C1 control stands from `from` on, or the text's size. In valid UTF-8
// DEL is the byte 0x7F and the C1 controls are the two bytes C2 80 to C2 9F.
std::size_t next_control(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x7F) return i;
    if (c == 0xC2 && i + 1 < text.size()) {
      unsigned char next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return i;
    }
  }
  return text.size();
}

}  // namespace

std::string json_text(const nlohmann::ordered_json& value, int indent) {
  std::string dumped =
      value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The dump escapes C0 already and is valid UTF-8; DEL and the C1 controls, which can only
  // stand in a string, are escaped here. Most documents hold none and go as they are: the
  // page's answers carry thousands of numbers, and a copy byte by byte costs it more than
  // writing them.
  std::size_t at = next_control(dumped, 0);
  if (at == dumped.size()) return dumped;
  std::string text;
  text.reserve(dumped.size() + 16);
  std::size_t from = 0;
  for (; at < dumped.size(); at = next_control(dumped, from)) {
    text.append(dumped, from, at - from);
    unsigned char c = static_cast<unsigned char>(dumped[at]);
    unsigned code = c == 0x7F ? 0x7F : static_cast<unsigned char>(dumped[at + 1]);
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    text += escape;
    from = at + (c == 0xC2 ? 2 : 1);
  }
  text.append(dumped, from);
  return text;
}

}  // namespace exports
