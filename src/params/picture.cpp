#include <initializer_list>

#include "params/params.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace params {

namespace {

struct Point {
  int x, y;
};

struct Label {
  const char* text;
  Point at;
};

void polyline(std::initializer_list<Point> points) {
  const Point* first = points.begin();
  platform::moveto(first->x, first->y);
  for (const Point* p = first + 1; p != points.end(); ++p) platform::lineto(p->x, p->y);
}

}  // namespace

// A fixed drawing, not to scale: it only shows where each joint letter of the sheet lies.
void picture() {
  platform::setlinestyle(platform::DASHED_LINE, 1, 1);
  platform::setcolor(platform::red);
  platform::setbkcolor(platform::light_grey);
  platform::line(105, 200, 475, 200);  // line of stroke through D, D1 and A
  platform::line(465, 210, 465, 90);   // vertical through the axle A
  platform::line(33, 72, 292, 101);    // E to P: the inclination of the gear
  platform::line(385, 100, 385, 120);  // Q
  platform::line(275, 90, 275, 110);   // P
  platform::line(90, 100, 110, 100);   // height of G
  platform::line(455, 100, 475, 100);  // K, the height of P at the axle
  platform::line(455, 110, 475, 110);  // F, the height of Q at the axle

  platform::setlinestyle(platform::SOLID_LINE, 1, 1);
  platform::setcolor(platform::blue);
  polyline({{465, 200}, {423, 248}, {115, 200}});  // A B D: crank and connecting rod
  // D1 C S E T Q: crosshead arm, union link, combination lever, radius rod, lift arm
  polyline({{145, 200}, {145, 236}, {65, 224}, {105, 80}, {348, 140}, {385, 110}});
  // link top, P, H, R, then the eccentric rod to O and the return crank to A
  polyline({{295, 60}, {255, 140}, {265, 160}, {437, 168}, {465, 200}});

  static constexpr Label labels[] = {
      {"a", {470, 190}}, {"b", {433, 248}}, {"d", {115, 190}}, {"d1", {145, 190}},
      {"c", {145, 241}}, {"s", {65, 229}},  {"g", {105, 105}}, {"e", {105, 70}},
      {"t", {348, 145}}, {"q", {390, 115}}, {"p", {265, 85}},  {"r", {265, 170}},
      {"o", {437, 158}}, {"h", {265, 130}}, {"k", {470, 90}},  {"f", {470, 115}},
  };
  for (const Label& label : labels) platform::outtextxy(label.at.x, label.at.y, label.text);
  platform::outtextxy(50, 260, "RETURN to accept, else enter new value");

  // Everything later works in the panel under the drawing, which stays in view.
  platform::setviewport(0, 300, platform::getmaxx(), platform::getmaxy(), 1);
}

}  // namespace params
