#include "page/json_writer.h"

#include <algorithm>
#include <cmath>
#include <version>
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#include <charconv>
#define WALSCHAERTS_FLOAT_TO_CHARS 1
#endif

#include "export/json_text.h"

namespace page {

namespace {

constexpr std::size_t longest_number = 32;  // "-2.2250738585072014e-308" and room to spare

// The shortest digits that read back as `value` (finite), written at `at`; its end. A whole
// number gets ".0", so that it reads back as a double, not an integer, as in the tree's dump.
char* put_number(char* at, double value) {
#ifdef WALSCHAERTS_FLOAT_TO_CHARS
  char* end = std::to_chars(at, at + longest_number, value).ptr;
  if (std::find_if(at, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
    *end++ = '.';
    *end++ = '0';
  }
  return end;
#else
  // Where the standard library cannot convert doubles (the browser's), the JSON library's
  // own conversion, the one its dump uses: the same text as a tree's.
  return nlohmann::detail::to_chars(at, at + longest_number, value);
#endif
}

}  // namespace

void JsonWriter::element() {
  if (follows_) text_ += ',';
  follows_ = true;
}

void JsonWriter::begin_object() {
  element();
  text_ += '{';
  follows_ = false;
}

void JsonWriter::end_object() {
  text_ += '}';
  follows_ = true;
}

void JsonWriter::begin_array() {
  element();
  text_ += '[';
  follows_ = false;
}

void JsonWriter::end_array() {
  text_ += ']';
  follows_ = true;
}

void JsonWriter::key(std::string_view name) {
  element();
  text_ += '"';
  text_ += name;
  text_ += "\":";
  follows_ = false;  // the member's value follows its name with no comma
}

void JsonWriter::value(const nlohmann::ordered_json& value) {
  element();
  text_ += exports::json_text(value, -1);
}

void JsonWriter::member(std::string_view name, const nlohmann::ordered_json& value) {
  key(name);
  this->value(value);
}

void JsonWriter::members(const nlohmann::ordered_json& object) {
  for (auto item = object.begin(); item != object.end(); ++item) member(item.key(), item.value());
}

void JsonWriter::number(double value) {
  element();
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  char digits[longest_number];
  text_.append(digits, put_number(digits, value));
}

void JsonWriter::whole(long value) {
  element();
  text_ += std::to_string(value);
}

void JsonWriter::numbers(const double* first, std::size_t count) {
  begin_array();
  for (std::size_t i = 0; i < count; ++i) number(first[i]);
  end_array();
}

}  // namespace page
