/*
 * Provides a BGI-style drawing interface over one in-memory framebuffer. The calls share a single
 * state: screen, viewport, current position, colour, line pattern and last result. Drawing calls
 * limit their coordinates, shift them by the viewport's corner and hand them with a clip rectangle
 * to the rasterizer or the glyph loop. initgraph opens the screen through the host and then resets
 * the state, and graphresult reports how that went.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/font.h"
#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/pixel.h"
#include "platform/raster.h"

namespace platform {

const graphics_driver EGAVGA_driver{"EGAVGA"};

namespace {

using i64 = std::int64_t;

// Solid, dotted, centre, dashed; a user pattern comes from setlinestyle.
constexpr LinePattern style_patterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// All four edges are inclusive. With clip off, the corner still shifts coordinates but drawing may
// pass the edges.
struct Viewport {
  int left = 0, top = 0, right = Framebuffer::width - 1, bottom = Framebuffer::height - 1;
  bool clip = true;
};

struct GraphicsState {
  Framebuffer screen;
  Viewport view;
  int cx = 0, cy = 0;  // current position, relative to the viewport
  int colour = 15;
  LinePattern pattern = style_patterns[SOLID_LINE];
  int result = grOk;
  std::string open_failure;  // why the host could not open the screen
};

// Built on first use, so no start-up order between source files matters. Being static also keeps
// the 307,200-byte screen off the stack.
GraphicsState& state() {
  static GraphicsState g;
  return g;
}

// Viewport-relative coordinates are held within +-pixel_limit, as to_pixel holds reals,
// so an offset added to a far-off position never overflows and the rasterizer's
// arithmetic stays inside 64 bits.
int held(i64 value) { return static_cast<int>(std::clamp<i64>(value, -pixel_limit, pixel_limit)); }

// An unclipped viewport is still bounded by the screen.
ClipRect clip_rect() {
  const Viewport& v = state().view;
  if (v.clip) return {v.left, v.top, v.right, v.bottom};
  return {0, 0, Framebuffer::width - 1, Framebuffer::height - 1};
}

// The corner is added after the limit is applied, so the result can exceed pixel_limit by up to
// 639; hence the 64-bit type.
i64 screen_x(int x) { return i64{state().view.left} + held(x); }
i64 screen_y(int y) { return i64{state().view.top} + held(y); }

void draw_line(int x1, int y1, int x2, int y2) {
  GraphicsState& g = state();
  raster_line(g.screen, clip_rect(), screen_x(x1), screen_y(y1), screen_x(x2), screen_y(y2),
              static_cast<std::uint8_t>(g.colour), g.pattern);
}

// The loop header advances x, so skipped characters still take up their cell and one missing from
// the font leaves a gap. With x = -20 and the clip edge at 0, the cells at -20 and -12 are skipped
// and the one at -4 shows its columns 4 to 7.
void draw_text(i64 x, i64 y, const char* text) {
  GraphicsState& g = state();
  const ClipRect clip = clip_rect();
  if (y + font_height <= clip.top || y > clip.bottom) return;
  for (const char* c = text; *c; ++c, x += font_width) {
    if (x > clip.right) return;
    if (x + font_width <= clip.left) continue;
    const std::uint8_t* rows = glyph_rows(static_cast<unsigned char>(*c));
    if (!rows) continue;
    for (int row = 0; row < font_height; ++row)
      for (int col = 0; col < font_width; ++col)
        if ((rows[row] >> (7 - col)) & 1 && clip.contains(x + col, y + row))
          g.screen.set(static_cast<int>(x + col), static_cast<int>(y + row),
                       static_cast<std::uint8_t>(g.colour));
  }
}

bool valid_colour(int colour) { return colour >= 0 && colour <= 15; }

}  // namespace

// The driver is recognised by address, not by name, so a copy of EGAVGA_driver is refused.
int registerbgidriver(const graphics_driver& driver) {
  return &driver == &EGAVGA_driver ? 0 : grInvalidDriver;
}

void initgraph(int* graphdriver, int* graphmode, const char*) {
  GraphicsState& g = state();
  g.open_failure.clear();
  // On failure the pixels, viewport and drawing settings stay as they were, and graphmode is not
  // written.
  if (!host().open_graphics(g.open_failure)) {
    g.result = grNotDetected;
    if (graphdriver) *graphdriver = grNotDetected;
    return;
  }
  graphdefaults();
  g.screen.clear();
  g.result = grOk;
  if (graphdriver) *graphdriver = 9;  // VGA
  if (graphmode) *graphmode = 2;      // 640 x 480, 16 colours
}

// Reading the result resets it to grOk, so a caller that needs it twice must keep the value.
int graphresult() {
  int result = state().result;
  state().result = grOk;
  return result;
}

// The last two messages are built in one shared string. The next call that builds a message
// overwrites it, so copy the text to keep it.
const char* grapherrormsg(int code) {
  static std::string text;
  switch (code) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "Graphics not initialized (use initgraph)";
    case grInvalidDriver:
      return "Invalid graphics driver";
    case grNotDetected:
      text = "Graphics hardware not detected";
      if (!state().open_failure.empty()) text += " (" + state().open_failure + ")";
      return text.c_str();
    default:
      text = "Unknown graphics error " + std::to_string(code);
      return text.c_str();
  }
}

void closegraph() {
  if (host().graphics_open()) host().close_graphics();
}

// Pixels keep their indices, but those of index 0 turn black with the background.
void graphdefaults() {
  GraphicsState& g = state();
  g.view = Viewport{};
  g.cx = g.cy = 0;
  g.colour = 15;
  g.screen.set_background(0);
  g.pattern = style_patterns[SOLID_LINE];
}

// An impossible viewport (off the screen or inside out) is ignored and the current one
// kept, as the classic library does.
void setviewport(int left, int top, int right, int bottom, int clip) {
  if (left < 0 || top < 0 || right >= Framebuffer::width || bottom >= Framebuffer::height ||
      left > right || top > bottom)
    return;
  GraphicsState& g = state();
  // The position returns to the new corner because it is relative to the viewport. Pixels already
  // drawn stay where they are.
  g.view = Viewport{left, top, right, bottom, clip != 0};
  g.cx = g.cy = 0;
}

void clearviewport() {
  GraphicsState& g = state();
  // Fills the viewport's rectangle even when its clip flag is off.
  g.screen.fill_rect(g.view.left, g.view.top, g.view.right, g.view.bottom, 0);
  g.cx = g.cy = 0;
}

void cleardevice() {
  GraphicsState& g = state();
  g.screen.clear();
  g.cx = g.cy = 0;
}

void setcolor(int colour) {
  if (valid_colour(colour)) state().colour = colour;
}
int getcolor() { return state().colour; }

void setbkcolor(int colour) {
  if (valid_colour(colour)) state().screen.set_background(colour);
}
int getbkcolor() { return state().screen.background(); }

// Lines are always one pixel thick, whatever `thickness` asks.
void setlinestyle(int style, unsigned pattern, int) {
  // Style 4 takes the low 16 bits of the caller's pattern; a style outside 0 to 4 keeps the
  // current one.
  GraphicsState& g = state();
  if (style >= 0 && style < 4)
    g.pattern = style_patterns[style];
  else if (style == 4)
    g.pattern = static_cast<LinePattern>(pattern & 0xFFFF);
}

int getmaxx() { return Framebuffer::width - 1; }
int getmaxy() { return Framebuffer::height - 1; }
int getx() { return state().cx; }
int gety() { return state().cy; }

void moveto(int x, int y) {
  state().cx = held(x);
  state().cy = held(y);
}

void moverel(int dx, int dy) { moveto(held(i64{state().cx} + dx), held(i64{state().cy} + dy)); }

// Drawing and moving limit x and y alike, so a following lineto starts exactly where this line
// ends.
void lineto(int x, int y) {
  draw_line(state().cx, state().cy, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) { lineto(held(i64{state().cx} + dx), held(i64{state().cy} + dy)); }

void line(int x1, int y1, int x2, int y2) { draw_line(x1, y1, x2, y2); }

void circle(int x, int y, int radius) {
  GraphicsState& g = state();
  raster_circle(g.screen, clip_rect(), screen_x(x), screen_y(y), held(radius),
                static_cast<std::uint8_t>(g.colour));
}

// A negative start means that angle plus 360; an end below the start sweeps across 0;
// a sweep of 360 or more is the whole circle.
void arc(int x, int y, int start_angle, int end_angle, int radius) {
  GraphicsState& g = state();
  // Going from 350 to 10 gives -340, which becomes a sweep of 20. Sweeps of 360 or more skip the
  // remainder, otherwise 0 to 360 would shrink to nothing. The subtraction is done in 64 bits
  // because two distant int angles could overflow.
  i64 sweep = i64{end_angle} - start_angle;
  if (sweep < 360) {
    sweep %= 360;
    if (sweep < 0) sweep += 360;
  }
  i64 start = i64{start_angle} % 360;
  if (start < 0) start += 360;
  raster_arc(g.screen, clip_rect(), screen_x(x), screen_y(y), held(radius), static_cast<int>(start),
             static_cast<int>(std::min<i64>(sweep, 360)), static_cast<std::uint8_t>(g.colour));
}

void outtextxy(int x, int y, const char* text) {
  if (text) draw_text(screen_x(x), screen_y(y), text);
}

void outtext(const char* text) {
  if (!text) return;
  GraphicsState& g = state();
  draw_text(screen_x(g.cx), screen_y(g.cy), text);
  // Counting can stop at pixel_limit, since the position is held there anyway. Three characters
  // move it from 10 to 34.
  i64 length = 0;
  for (const char* c = text; *c && length < pixel_limit; ++c) ++length;
  g.cx = held(i64{g.cx} + length * font_width);
}

Framebuffer& graphics_screen() { return state().screen; }

}  // namespace platform
