#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace page {

// A rectangle of the drawing, y downwards.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  // The area both boxes cover; 0 when they only touch or do not meet.
  double overlap(const Box& other) const;
};

// The box a line of text takes at font size `size`, centred on `centre_x` with its baseline
// at `baseline`: a character about 0.62 of the size wide, the ascent 0.78 of it above the
// baseline and the descent 0.24 below. Generous for a sans-serif face, so a label placed by it
// clears its neighbours in any such face.
Box text_box(std::string_view text, double size, double centre_x, double baseline);
// The baseline that puts the text of `size` in the middle of `box` vertically.
double baseline_in(const Box& box, double size);

// Places labels one after another so that none covers another or a kept-clear box (the
// drawing's joints, its fixed texts): each label is offered its places in order of preference
// and takes the first that meets nothing placed before it and lies within the drawing,
// passing over a place that crosses one of the lines drawn so far for one up to ten places
// further on that crosses none; when every place meets something, the one that covers least. The
// same labels offered in the same order always land in the same places.
class LabelPlacer {
 public:
  explicit LabelPlacer(Box drawing) : drawing_(drawing) {}

  void keep_clear(const Box& box) { taken_.push_back(box); }
  // A line a label should rather not cross.
  void avoid_line(double x1, double y1, double x2, double y2) {
    lines_.push_back({x1, y1, x2, y2});
  }
  // The chosen one of `places` (not empty), kept clear from then on.
  Box place(std::span<const Box> places);

 private:
  struct Line {
    double x1, y1, x2, y2;
  };
  double cost(const Box& box) const;
  bool crosses_a_line(const Box& box) const;

  Box drawing_;
  std::vector<Box> taken_;
  std::vector<Line> lines_;
};

}  // namespace page
