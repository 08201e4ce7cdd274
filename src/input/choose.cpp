#include <cstddef>

#include "input/input.h"
#include "platform/console.h"

namespace input {

// A special key's 0 matches nothing; its second code then comes round as a key of its own,
// so it is compared like any other code.
int choose(const char* pos_ans) {
  for (;;) {
    int key = platform::toupper_key(platform::getch());
    if (key == 0) continue;
    for (const char* answer = pos_ans; *answer != '\0'; ++answer)
      if (key == static_cast<unsigned char>(*answer)) return key;
  }
}

}  // namespace input
