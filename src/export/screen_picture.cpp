/*
 * Draws the oval diagrams through the platform's shared graphics state, so the reset and the
 * clearing must come before the grid. Each angle then adds its label, oval and row of events on
 * top of what is already there. Nothing is returned; the result stays on the graphics screen for
 * the caller.
 */
#include "export/screen_picture.h"

#include <algorithm>

#include "diagrams/oval_diagram.h"
#include "export/formats.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace exports {

void draw_screen_picture(const study::Results& report) {
  const data::locodata& set = report.set;
  platform::graphdefaults();
  platform::cleardevice();
  platform::setcolor(platform::blue);
  platform::setbkcolor(platform::light_grey);
  diagrams::grid(set.lap, set.pw);
  // Counts the leading notches that have a revolution, five at most. The count stops at the first
  // one without, so the dereference in the loop below is valid.
  std::size_t count = 0;
  while (count < 5 && count < report.notches.size() && report.notches[count].revolution) ++count;
  for (std::size_t k = 0; k < count; ++k) {
    int run = static_cast<int>(k) + 1;
    const study::Revolution& revolution = *report.notches[k].revolution;
    // The interactive screen shows the angle as it was typed at the head of its row.
    platform::setcolor(platform::blue);
    platform::outtextxy(50, diagrams::events_row_y(run),
                        data::shortest(report.notches[k].events.angle).c_str());
    diagrams::plot(revolution.posn_d.data(), revolution.valtrav.data(), set.ab, set.lap, set.pw);
    diagrams::summary(revolution.posn_d.data(), revolution.valtrav.data(),
                      report.notches[k].events.maxdie, set.ab, set.lap, run);
  }
}

}  // namespace exports
