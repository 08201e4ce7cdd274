/*
 * Registers the EGA/VGA driver, lets the library detect the adapter and opens the screen. On
 * either failure it closes graphics before waiting for the key, then throws ProgramStop with
 * status 1 instead of returning a code.
 */
#include "platform/set_graph.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/program_stop.h"

namespace platform {

int set_graph() {
  if (registerbgidriver(EGAVGA_driver) < 0) {
    std::printf("This program requires EGA or VGA graphics driver in graphics lib");
    std::printf("Press any key");
    closegraph();
    wait_for_key();
    throw ProgramStop{1, ""};
  }
  int graphdriver = DETECT;
  int graphmode = 0;
  initgraph(&graphdriver, &graphmode, "");
  int errorcode = graphresult();
  if (errorcode != grOk) {
    closegraph();
    std::printf("\nGraphics error: %s\n", grapherrormsg(errorcode));
    std::printf("Press any key");
    wait_for_key();
    throw ProgramStop{1, ""};
  }
  return 1;
}

}  // namespace platform
