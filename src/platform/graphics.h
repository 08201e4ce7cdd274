#pragma once

namespace platform {

// The graphics screen: 640 x 480 pixels in 16 colours, drawn by our own rasterizer into a
// Framebuffer that the host shows. Coordinates are pixels relative to the current
// viewport's top-left corner, x to the right, y downwards. Real coordinates are turned
// into pixels with to_pixel (platform/pixel.h) by the caller.

class Framebuffer;

enum line_style { SOLID_LINE = 0, DASHED_LINE = 3 };
enum graphics_result { grOk = 0, grNotDetected = -2, grNoInitGraph = -1, grInvalidDriver = -4 };
enum graphics_driver_kind { DETECT = 0 };

struct graphics_driver {
  const char* name;
};
extern const graphics_driver EGAVGA_driver;

// Start-up: registerbgidriver returns the driver number (>= 0) or a negative error.
int registerbgidriver(const graphics_driver& driver);
// Opens the screen through the host; graphresult tells whether it worked.
void initgraph(int* graphdriver, int* graphmode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
void closegraph();

// State.
void graphdefaults();
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();
void cleardevice();
void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);
int getbkcolor();
void setlinestyle(int style, unsigned pattern, int thickness);
int getmaxx();
int getmaxy();
int getx();
int gety();

// Drawing. Every line is one pixel thick and clipped before it is rasterized.
void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);
void linerel(int dx, int dy);
void line(int x1, int y1, int x2, int y2);
void circle(int x, int y, int radius);
// Degrees, counter-clockwise as seen on the screen from the rightward direction;
// a negative angle means that angle plus 360; end below start sweeps across 0.
void arc(int x, int y, int start_angle, int end_angle, int radius);
// 8 x 8 font, the text's top-left corner at the point; only glyph pixels are set.
void outtextxy(int x, int y, const char* text);
void outtext(const char* text);  // at the current position, which moves right by the width

// The screen as drawn so far (shown by the host at key waits and delays; read by tests).
Framebuffer& graphics_screen();

}  // namespace platform
