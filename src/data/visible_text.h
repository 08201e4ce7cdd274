#pragma once
#include <string>
#include <string_view>

namespace data {

// A title as it may be shown on a terminal: a control character becomes visible in caret
// form (ESC as "^[", NUL as "^@", DEL as "^?"), a C1 control (U+0080 to U+009F) becomes
// "?", and so does each byte that is not part of valid UTF-8. Printable text, accented letters
// included, stays as it is, so that a title can neither retitle, recolour or clear the terminal nor
// hide itself.
std::string visible_text(std::string_view text);

// The length of the valid UTF-8 sequence (shortest form, no surrogate) at the start of
// `text`, with the character it encodes in `code`; 0 when the bytes there are not one.
std::size_t utf8_sequence(std::string_view text, char32_t* code);

}  // namespace data
