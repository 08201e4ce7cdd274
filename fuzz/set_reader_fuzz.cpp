// Any bytes as a data file: the reader must neither crash nor overrun, the sets it reads
// must have a terminated, non-empty title of at most 19 characters, and a set it writes
// must read back as one set with the same title and valve type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/set_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  data::SetReading reading = data::read_sets(text, 9);
  if (reading.sets.size() > 9 || reading.rest > size) std::abort();
  for (const data::locodata& set : reading.sets) {
    if (std::memchr(set.name, '\0', sizeof set.name) == nullptr) std::abort();
    if (set.name[0] == '\0') std::abort();
    data::SetReading back = data::read_sets(data::format_set(set), 9);
    if (back.sets.size() != 1 || std::strcmp(back.sets[0].name, set.name) != 0 ||
        back.sets[0].piston != set.piston)
      std::abort();
  }
  return 0;
}
