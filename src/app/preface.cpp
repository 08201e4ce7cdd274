/*
 * Shows one text screen through printf and the platform console, then blocks on a key before
 * clearing.
 */
#include "app/preface.h"

#include <cstdio>

#include "platform/console.h"

namespace app {

void preface() {
  platform::textcolor(1);
  platform::textbackground(7);
  platform::clrscr();
  std::printf("Zedavazovo valve gear\n");
  std::printf("\n");
  std::printf("any key to continue");
  platform::wait_for_key();
  platform::clrscr();
}

}  // namespace app
