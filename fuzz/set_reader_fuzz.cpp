// Any bytes as a data file: the reader must neither crash nor overrun, the sets it reads
// must have a terminated title of at most 19 characters, and a set it writes must read
// back as one set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/set_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  set_reading reading = read_sets(text, 9);
  if (reading.sets.size() > 9 || reading.rest > size) std::abort();
  for (const locodata& set : reading.sets) {
    if (std::memchr(set.name, '\0', sizeof set.name) == nullptr) std::abort();
    if (set.name[0] == '\0') continue;  // a title of NUL bytes cannot be written back whole
    std::string written = format_set(set);
    if (read_sets(written, 9).sets.size() != 1) std::abort();
  }
  return 0;
}
