#include "app/results_file.h"

#include <cstdio>

#include "platform/output_file.h"

namespace app {

namespace {

std::string table_text(const data::locodata& record, const gear::GearState& g) {
  std::string text;
  char line[700];  // room for two of the longest numbers "%f" can write
  std::snprintf(line, sizeof line, "%f %f %f\n", record.ab, record.lap, record.pw);
  text += line;
  for (std::size_t i = 0; i < g.posn_d.size(); ++i) {
    std::snprintf(line, sizeof line, "%f %f\n", g.posn_d[i], g.valtrav[i]);
    text += line;
  }
  return text;
}

}  // namespace

bool write_results(const std::string& path, const data::locodata& record, const gear::GearState& g,
                   std::string* why) {
  std::string error;
  // A results file with other names, or in a folder that takes no new file, is rewritten in
  // place so that it stays the same file.
  if (platform::write_output_file(path, table_text(record, g), &error,
                                  platform::OutputFile::Identity::keep_when_needed))
    return true;
  // The caller names the file itself; keep only the reason.
  if (why)
    *why =
        error.compare(0, path.size() + 2, path + ": ") == 0 ? error.substr(path.size() + 2) : error;
  return false;
}

}  // namespace app
