/*
 * Resolves a data file name without regard to ASCII case, trying the lower-case name first and
 * scanning the folder only when that is missing. Only the last part of the path is matched this
 * way; the folder is taken as given.
 */
#include "data/data_file_name.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace data {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), lower);
  return name;
}

}  // namespace

std::string data_file_path(const char* filename) {
  fs::path given(filename);
  fs::path folder = given.parent_path();
  std::string wanted = lowered(given.filename().string());
  std::error_code error;
  if (fs::exists(folder / wanted, error)) return (folder / wanted).string();
  std::vector<std::string> matches;
  fs::path listed = folder.empty() ? fs::path(".") : folder;
  for (fs::directory_iterator entry(listed, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (lowered(name) == wanted) matches.push_back(name);
  }
  if (matches.empty()) return (folder / wanted).string();
  // Folder order is unspecified, so sorting makes the pick repeatable: WALDATA comes before
  // Waldata.
  std::sort(matches.begin(), matches.end());
  return (folder / matches.front()).string();
}

}  // namespace data
