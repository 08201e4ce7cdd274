#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "data/unit.h"
#include "gear/pose.h"

namespace exports {

// AutoCAD 2000 (AC1015: handles, owners, the unit of the drawing) or release 12 (AC1009,
// read by every CAD program, with no unit).
enum class DxfVersion { ac1015, r12 };

// A CAD drawing in the DXF form: named layers, each with a colour, and lines, circles, arcs,
// polylines and text in the plane z = 0, either in the drawing itself or in blocks, each
// block inserted once at the origin on a layer of its own, so that a CAD user switches it on
// and off by that layer. Entities sit on layers declared before them; angles are degrees,
// anticlockwise from +x.
class DxfDrawing {
 public:
  // A layer or block name: capitals, digits, '_', '-' or '$', at most 31 of them; colour
  // 1 to 255 of the CAD palette (1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7
  // black or white). Throws std::invalid_argument for a name that is not allowed or already
  // declared.
  void add_layer(const std::string& name, int colour);

  // Entities from here on go into a new block of that name, which the drawing inserts on
  // the layer of the same name (declared here, in `colour`). Throws std::invalid_argument as
  // add_layer does.
  void begin_block(const std::string& name, int colour);
  // Entities from here on go into the drawing itself again.
  void end_block();

  // Throw std::invalid_argument for a layer not declared.
  void line(const std::string& layer, double x1, double y1, double x2, double y2);
  void circle(const std::string& layer, double x, double y, double radius);
  void arc(const std::string& layer, double x, double y, double radius, double start_angle,
           double end_angle);
  // A polyline through `points`, closed back to the first when asked.
  void polyline(const std::string& layer, const std::vector<gear::Point>& points, bool closed);
  // Text of `height` standing on (x, y), its left end there.
  void text(const std::string& layer, double x, double y, double height, const std::string& text);

  // The drawn extents: the box about every line, circle, arc (its own sweep, not its whole
  // circle) and polyline, and every text's standing point; all 0 for an empty drawing.
  struct Extents {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  };
  Extents extents() const { return extents_; }

  // Header (version, unit and extents), the tables, the blocks, the entities and, for
  // AC1015, the objects. Throws std::invalid_argument for a coordinate that is not finite.
  void write(std::ostream& out, DxfVersion version = DxfVersion::ac1015,
             data::Unit unit = data::Unit::none) const;

 private:
  struct Layer {
    std::string name;
    int colour;
  };
  enum class Kind { line, circle, arc, polyline, text };
  struct Entity {
    Kind kind;
    std::size_t layer;
    double a, b, c, d, e;  // line: x1 y1 x2 y2; circle: x y r; arc: x y r start end;
                           // text: x y height
    std::vector<gear::Point> points = {};  // polyline
    bool closed = false;
    std::string text = {};
  };
  struct Block {
    std::string name;
    std::vector<Entity> entities;
  };
  class Writer;

  std::size_t layer_index(const std::string& name) const;
  void add(Entity entity);
  void extend(double x, double y);

  std::vector<Layer> layers_;
  std::vector<Entity> entities_;  // of the drawing itself
  std::vector<Block> blocks_;
  bool in_block_ = false;
  bool any_ = false;
  Extents extents_;
};

}  // namespace exports
