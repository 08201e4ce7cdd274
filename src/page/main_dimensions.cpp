// Writes docs/dimensions.md and its drawing into the folder it is given: the docs target.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "data/locodata.h"
#include "page/dimension_drawing.h"
#include "page/dimensions_page.h"

namespace {

bool write(const std::string& path, const std::string& text) {
  // Binary mode keeps each "\n" as one byte on every platform. A missing folder is not created;
  // the open just fails.
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Flushed before the test, so that an error on writing out the buffer counts too, as does a
  // failed open.
  return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: walschaerts-dimensions FOLDER\n";
    return 2;
  }
  std::string folder = argv[1];
  // The drawing goes first, and a failure there skips the page.
  if (!write(folder + "/dimensions.svg", page::dimension_drawing(data::defaults())) ||
      !write(folder + "/dimensions.md", page::dimensions_page("dimensions.svg"))) {
    std::cerr << "walschaerts-dimensions: cannot write into " << folder << "\n";
    return 1;
  }
  return 0;
}
