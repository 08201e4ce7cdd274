#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace exports {

// A drawing in the DXF R12 form (AutoCAD release 12, read by every CAD program): named
// layers, each with a colour, and lines, circles and arcs in the plane z = 0. Entities sit on
// layers declared before them; angles are degrees, anticlockwise from +x.
class DxfDrawing {
 public:
  // A layer name: capitals, digits, '_', '-' or '$'; colour 1 to 255 of the CAD palette
  // (1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 black or white).
  // Throws std::invalid_argument for a name that is not allowed or already declared.
  void add_layer(const std::string& name, int colour);

  // Throw std::invalid_argument for a layer not declared.
  void line(const std::string& layer, double x1, double y1, double x2, double y2);
  void circle(const std::string& layer, double x, double y, double radius);
  void arc(const std::string& layer, double x, double y, double radius, double start_angle,
           double end_angle);

  // Header (version and extents), the line type and layer tables, the entities, the end.
  void write(std::ostream& out) const;

 private:
  struct Layer {
    std::string name;
    int colour;
  };
  enum class Kind { line, circle, arc };
  struct Entity {
    Kind kind;
    std::size_t layer;
    double a, b, c, d, e;  // line: x1 y1 x2 y2; circle: x y r; arc: x y r start end
  };

  std::size_t layer_index(const std::string& name) const;
  void extend(double x, double y);

  std::vector<Layer> layers_;
  std::vector<Entity> entities_;
  bool any_ = false;
  double min_x_ = 0, min_y_ = 0, max_x_ = 0, max_y_ = 0;
};

}  // namespace exports
