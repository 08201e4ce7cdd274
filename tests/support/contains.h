/*
 * Substring test, case-sensitive and true for an empty part.
 */
#pragma once
#include <string>

namespace support {

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace support
