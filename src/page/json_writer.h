#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace page {

// An answer's JSON text written as it goes, all on one line, for answers whose bulk is
// numbers (the ovals: hundreds of doubles a notch): those go straight into the text, each in
// a form that reads back as the same double, instead of through a JSON tree. Smaller values
// are given as trees and written as exports::json_text writes them, so a title's bytes are
// escaped as the report's JSON escapes them. Commas are put in by the writer.
class JsonWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // A member's name, then its value; names are the program's own words, written as they are.
  void key(std::string_view name);
  void value(const nlohmann::ordered_json& value);
  void member(std::string_view name, const nlohmann::ordered_json& value);
  // Every member of `object`, in its order, into the object being written.
  void members(const nlohmann::ordered_json& object);
  // A double as it reads back, with a point or an exponent so that it reads as one; null when
  // it is not finite, as JSON has no NaN or infinity.
  void number(double value);
  void whole(long value);
  // An array of doubles.
  void numbers(const double* first, std::size_t count);

  // Room for `characters` more, taken at once where the answer's size is known beforehand.
  // A number takes at most this many, its comma included ("-2.2250738585072014e-308,").
  static constexpr std::size_t most_number_characters = 25;
  void reserve(std::size_t characters) { text_.reserve(text_.size() + characters); }

  const std::string& text() const { return text_; }
  std::string take() { return std::move(text_); }

 private:
  void element();  // the comma before every element of a container but its first
  std::string text_;
  bool follows_ = false;  // an element has been written in the current container
};

}  // namespace page
