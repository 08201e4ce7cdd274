/*
 * Collects lines, circles, arcs, polylines and texts in memory and writes them as a DXF text file
 * in one of two versions. Layers and blocks are declared before use, since an entity stores the
 * index of a layer that must already exist; while a block is open, entities go into it, otherwise
 * into the drawing itself. Added shapes also widen the extents that the header reports. write
 * builds everything but the header in a buffer through Writer, which numbers the objects as it
 * goes, and then puts the header in front.
 */
#include "export/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "data/shortest_number.h"

namespace exports {

namespace {

// Plain decimals, never an exponent, in the shortest form that reads back as the same double.
std::string decimal(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a DXF coordinate must be finite");
  if (value == 0) return "0.0";  // no "-0"
  std::string s = data::shortest_fixed(value);
  // A result without a point, such as "12", becomes "12.0", so that a real value does not read as
  // an integer.
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

// Release 12's rule for names, applied to both versions: 1 to 31 characters out of capitals,
// digits, "_", "-" and "$". Lower case is refused, not converted.
bool allowed_name(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$';
  });
}

// The drawing unit's code: 0 unitless, 1 inches, 4 millimetres.
int insunits(data::Unit unit) {
  switch (unit) {
    case data::Unit::inches:
      return 1;
    case data::Unit::millimetres:
      return 4;
    case data::Unit::none:
      break;
  }
  return 0;
}

// fmod keeps the sign of its argument, so a negative remainder needs one more turn: -90 becomes
// 270, while 450 becomes 90.
double in_one_turn(double degrees) {
  double turned = std::fmod(degrees, 360);
  return turned < 0 ? turned + 360 : turned;
}

}  // namespace

// Writes the groups of one file. AC1015 gives every object a handle and names its owner;
// handles are counted out in the order the objects are written, the fixed ones first.
class DxfDrawing::Writer {
 public:
  Writer(std::ostream& out, DxfVersion version)
      : out_(out), v2000_(version == DxfVersion::ac1015) {}

  // A group is two lines, the code and then its value; the other overloads turn their value into
  // text and end here.
  void group(int code, const std::string& value) { out_ << code << '\n' << value << '\n'; }
  // The argument's type picks the form: 0.0 is written "0.0" and 0 is written "0". Pass a double
  // wherever the group holds a real number.
  void group(int code, double value) { group(code, decimal(value)); }
  void group(int code, int value) { group(code, std::to_string(value)); }
  // The codes of one point lie 10 apart: code 11 puts x under 11, y under 21 and z, here 0, under
  // 31.
  void point(int code, double x, double y) {
    group(code, x);
    group(code + 10, y);
    group(code + 20, 0.0);
  }

  bool v2000() const { return v2000_; }

  // Takes the next handle, in hexadecimal, and moves the counter on, so the order of the calls
  // fixes the numbering. Sixteen digits of a 64-bit value and the closing NUL fit the 17
  // characters.
  std::string handle() {
    char text[17];
    std::snprintf(text, sizeof text, "%lX", next_++);
    return text;
  }
  // Reads the counter without moving it: after the five handles 20 to 24 it gives "25".
  std::string seed() const {
    char text[17];
    std::snprintf(text, sizeof text, "%lX", next_);
    return text;
  }

  // An object's head: its type, and for AC1015 its handle (under `handle_code`), its owner
  // and its subclass markers.
  void head(const std::string& type, const std::string& owner,
            std::initializer_list<const char*> classes, int handle_code = 5) {
    group(0, type);
    // The older version gets the type alone, and no handle is used up.
    if (!v2000_) return;
    group(handle_code, handle());
    group(330, owner);
    for (const char* name : classes) group(100, name);
  }

  // Opens a table and returns its handle, which the caller passes to head as the owner of the
  // entries. In the older version the handle is empty and head does not write it. `entries` has to
  // match the number of entries that follow, and end_table closes the table.
  std::string table(const std::string& name, int entries) {
    std::string own;
    group(0, "TABLE");
    group(2, name);
    if (v2000_) {
      own = handle();
      group(5, own);
      group(330, "0");
      group(100, "AcDbSymbolTable");
    }
    group(70, entries);
    // DIMSTYLE has a second subclass marker, which comes after the entry count.
    if (v2000_ && name == "DIMSTYLE") group(100, "AcDbDimStyleTable");
    return own;
  }
  void end_table() { group(0, "ENDTAB"); }

  void section(const char* name) {
    group(0, "SECTION");
    group(2, name);
  }
  void end_section() { group(0, "ENDSEC"); }

 private:
  std::ostream& out_;
  bool v2000_;
  // Starting above 0 keeps "0" free: it is written as the owner of the tables and of the root
  // dictionary.
  unsigned long next_ = 0x20;
};

// All checks come before the layer is stored, so a throw leaves the list as it was. Colours 0 and
// 256 are refused because DXF gives them the special meanings "by block" and "by layer".
void DxfDrawing::add_layer(const std::string& name, int colour) {
  if (!allowed_name(name)) throw std::invalid_argument("DXF layer name \"" + name + "\"");
  if (colour < 1 || colour > 255) throw std::invalid_argument("DXF layer colour");
  for (const Layer& layer : layers_)
    if (layer.name == name) throw std::invalid_argument("DXF layer " + name + " twice");
  layers_.push_back({name, colour});
}

// A block shares its name with a layer, so add_layer's checks keep block names valid and distinct
// as well, and write can insert the block on that layer. Blocks do not nest: opening another one
// sends the entities that follow to the new block.
void DxfDrawing::begin_block(const std::string& name, int colour) {
  add_layer(name, colour);
  blocks_.push_back({name, {}});
  in_block_ = true;
}

void DxfDrawing::end_block() { in_block_ = false; }

// add_layer appends, so an index stored in an entity keeps its meaning when more layers are
// declared.
std::size_t DxfDrawing::layer_index(const std::string& name) const {
  for (std::size_t k = 0; k < layers_.size(); ++k)
    if (layers_[k].name == name) return k;
  throw std::invalid_argument("DXF layer " + name + " not declared");
}

void DxfDrawing::add(Entity entity) {
  (in_block_ ? blocks_.back().entities : entities_).push_back(std::move(entity));
}

void DxfDrawing::extend(double x, double y) {
  // The first point sets all four sides, so the origin is not drawn into the box by default.
  // Points inside blocks count as they are, because write inserts each block at the origin.
  if (!any_) {
    extents_ = {x, y, x, y};
    any_ = true;
    return;
  }
  extents_.min_x = std::min(extents_.min_x, x);
  extents_.max_x = std::max(extents_.max_x, x);
  extents_.min_y = std::min(extents_.min_y, y);
  extents_.max_y = std::max(extents_.max_y, y);
}

void DxfDrawing::line(const std::string& layer, double x1, double y1, double x2, double y2) {
  // The number fields change meaning with the kind: two ends here, a centre and radius for a
  // circle, two angles more for an arc, a position and height for a text. entity_groups has to
  // read them the same way. layer_index throws before anything is stored, so an undeclared layer
  // leaves the drawing and its extents unchanged.
  add({Kind::line, layer_index(layer), x1, y1, x2, y2, 0});
  extend(x1, y1);
  extend(x2, y2);
}

void DxfDrawing::circle(const std::string& layer, double x, double y, double radius) {
  add({Kind::circle, layer_index(layer), x, y, radius, 0, 0});
  extend(x - radius, y - radius);
  extend(x + radius, y + radius);
}

// The arc's box: its two ends, and each quarter point of the circle its sweep (anticlockwise
// from start to end) passes.
void DxfDrawing::arc(const std::string& layer, double x, double y, double radius,
                     double start_angle, double end_angle) {
  add({Kind::arc, layer_index(layer), x, y, radius, start_angle, end_angle});
  // Measuring the sweep from the start makes an arc across 0 degrees an ordinary case: from 350 to
  // 20 the difference is -330, which gives a sweep of 30.
  double start = in_one_turn(start_angle), sweep = in_one_turn(end_angle - start_angle);
  auto at = [&](double degrees) {
    double a = degrees * std::numbers::pi / 180;
    extend(x + radius * std::cos(a), y + radius * std::sin(a));
  };
  at(start_angle);
  at(end_angle);
  for (int quarter = 0; quarter < 4; ++quarter) {
    // How far the quarter point lies ahead of the start. With start 350 and sweep 30, the point at
    // 0 degrees is 10 ahead and on the arc, while the one at 90 is 100 ahead and off it. The ends
    // themselves are already counted.
    double ahead = in_one_turn(90.0 * quarter - start);
    if (ahead > 0 && ahead < sweep) {
      // Exact directions, free of the rounding that the sine and cosine of a quarter turn would
      // bring into the box.
      double ends[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
      extend(x + radius * ends[quarter][0], y + radius * ends[quarter][1]);
    }
  }
}

void DxfDrawing::polyline(const std::string& layer, const std::vector<gear::Point>& points,
                          bool closed) {
  // Without points nothing is stored, and the layer name is not checked either.
  if (points.empty()) return;
  add({Kind::polyline, layer_index(layer), 0, 0, 0, 0, 0, points, closed});
  for (const gear::Point& p : points) extend(p.x, p.y);
}

void DxfDrawing::text(const std::string& layer, double x, double y, double height,
                      const std::string& words) {
  add({Kind::text, layer_index(layer), x, y, height, 0, 0, {}, false, words});
  // Only the insertion point counts, as the width of the words depends on the font of the program
  // that shows them.
  extend(x, y);
}

namespace {

// The entity's groups after its head: the layer, then what it is.
template <typename Entity, typename Layers, typename Writer>
void entity_groups(Writer& w, const Entity& entity, const Layers& layers,
                   const std::string& owner) {
  const std::string& layer = layers[entity.layer].name;
  bool v2000 = w.v2000();
  // The layer has to stand between the general AcDbEntity marker and the markers of the entity's
  // own type, so this wrapper writes the three in that order.
  auto head = [&](const char* type, std::initializer_list<const char*> classes) {
    w.head(type, owner, {"AcDbEntity"});
    w.group(8, layer);
    if (v2000)
      for (const char* name : classes) w.group(100, name);
  };
  using Kind = decltype(entity.kind);
  switch (entity.kind) {
    case Kind::line:
      head("LINE", {"AcDbLine"});
      w.point(10, entity.a, entity.b);
      w.point(11, entity.c, entity.d);
      break;
    case Kind::circle:
      head("CIRCLE", {"AcDbCircle"});
      w.point(10, entity.a, entity.b);
      w.group(40, entity.c);
      break;
    case Kind::arc:
      head("ARC", {"AcDbCircle"});
      w.point(10, entity.a, entity.b);
      w.group(40, entity.c);
      // Centre and radius belong to the circle part and the angles to the arc part, so the second
      // marker stands between them.
      if (v2000) w.group(100, "AcDbArc");
      w.group(50, entity.d);
      w.group(51, entity.e);
      break;
    case Kind::text:
      head("TEXT", {"AcDbText"});
      w.point(10, entity.a, entity.b);
      w.group(40, entity.c);
      w.group(1, entity.text);
      if (v2000) w.group(100, "AcDbText");
      break;
    case Kind::polyline:
      if (v2000) {
        head("LWPOLYLINE", {"AcDbPolyline"});
        w.group(90, static_cast<int>(entity.points.size()));
        w.group(70, entity.closed ? 1 : 0);
        for (const gear::Point& p : entity.points) {
          w.group(10, p.x);
          w.group(20, p.y);
        }
        break;
      }
      // Release 12 has the heavy polyline: a head, a vertex each, the end of the sequence.
      head("POLYLINE", {});
      w.group(66, 1);
      w.point(10, 0, 0);
      w.group(70, entity.closed ? 1 : 0);
      for (const gear::Point& p : entity.points) {
        head("VERTEX", {});
        w.point(10, p.x, p.y);
      }
      head("SEQEND", {});
      break;
  }
}

}  // namespace

// The header comes first but is written last, once the handle seed (one past the last handle
// given) is known.
void DxfDrawing::write(std::ostream& out, DxfVersion version, data::Unit unit) const {
  // Buffering also means that an entity with a non-finite coordinate throws before any of the file
  // has reached `out`.
  std::ostringstream body;
  Writer w(body, version);
  bool v2000 = w.v2000();

  // Handles fixed in advance: those that other objects name as their owner.
  std::string root_dictionary, group_dictionary, block_records, model_space, paper_space;
  std::vector<std::string> block_handles;
  if (v2000) {
    // The order of these calls sets the values: 20 and 21 for the dictionaries, 22 for the block
    // records, 23 and 24 for the two spaces, then from 25 one for each block in the order of
    // blocks_.
    root_dictionary = w.handle();
    group_dictionary = w.handle();
    block_records = w.handle();
    model_space = w.handle();
    paper_space = w.handle();
    for (std::size_t k = 0; k < blocks_.size(); ++k) block_handles.push_back(w.handle());
  }
  if (v2000) {
    w.section("CLASSES");
    w.end_section();
  }

  w.section("TABLES");
  if (v2000) {
    // The handle is not kept, since an empty table owns no entries.
    w.table("VPORT", 0);
    w.end_table();
  }
  // `table` is reused for one table after another, and the lambdas below hold it by reference:
  // write a table's entries before assigning the next handle to it.
  std::string table = w.table("LTYPE", v2000 ? 3 : 1);
  auto line_type = [&](const char* name, const char* description) {
    w.head("LTYPE", table, {"AcDbSymbolTableRecord", "AcDbLinetypeTableRecord"});
    w.group(2, name);
    w.group(70, 0);
    w.group(3, description);
    w.group(72, 65);
    // No dash elements and a pattern length of 0 make the line solid.
    w.group(73, 0);
    w.group(40, 0.0);
  };
  if (v2000) {
    line_type("ByBlock", "");
    line_type("ByLayer", "");
  }
  line_type(v2000 ? "Continuous" : "CONTINUOUS", "Solid line");
  w.end_table();

  // One more than the declared layers, for layer 0.
  table = w.table("LAYER", static_cast<int>(layers_.size() + 1));
  auto layer_entry = [&](const std::string& name, int colour) {
    w.head("LAYER", table, {"AcDbSymbolTableRecord", "AcDbLayerTableRecord"});
    w.group(2, name);
    w.group(70, 0);
    w.group(62, colour);
    w.group(6, v2000 ? "Continuous" : "CONTINUOUS");
  };
  layer_entry("0", 7);  // every drawing has layer 0
  for (const Layer& layer : layers_) layer_entry(layer.name, layer.colour);
  w.end_table();

  table = w.table("STYLE", 1);
  w.head("STYLE", table, {"AcDbSymbolTableRecord", "AcDbTextStyleTableRecord"});
  w.group(2, v2000 ? "Standard" : "STANDARD");
  w.group(70, 0);
  // Height 0 fixes no size in the style, so each text keeps its own height.
  w.group(40, 0.0);
  w.group(41, 1.0);
  w.group(50, 0.0);
  w.group(71, 0);
  w.group(42, 1.0);
  w.group(3, "txt");
  w.group(4, "");
  w.end_table();

  if (v2000) {
    for (const char* name : {"VIEW", "UCS"}) {
      w.table(name, 0);
      w.end_table();
    }
    table = w.table("APPID", 1);
    w.head("APPID", table, {"AcDbSymbolTableRecord", "AcDbRegAppTableRecord"});
    w.group(2, "ACAD");
    w.group(70, 0);
    w.end_table();
    table = w.table("DIMSTYLE", 1);
    // A DIMSTYLE entry has its handle under group 105 instead of 5.
    w.head("DIMSTYLE", table, {"AcDbSymbolTableRecord", "AcDbDimStyleTableRecord"}, 105);
    w.group(2, "Standard");
    w.group(70, 0);
    w.end_table();

    // The block records, under the handles fixed above.
    w.group(0, "TABLE");
    w.group(2, "BLOCK_RECORD");
    // Written group by group, because table and head would take fresh handles from the counter
    // instead of those already named as owners. The records below do the same.
    w.group(5, block_records);
    w.group(330, "0");
    w.group(100, "AcDbSymbolTable");
    // Two more than the drawing's own blocks, for model space and paper space.
    w.group(70, static_cast<int>(blocks_.size() + 2));
    auto record = [&](const std::string& handle, const std::string& name) {
      w.group(0, "BLOCK_RECORD");
      w.group(5, handle);
      w.group(330, block_records);
      w.group(100, "AcDbSymbolTableRecord");
      w.group(100, "AcDbBlockTableRecord");
      w.group(2, name);
    };
    record(model_space, "*Model_Space");
    record(paper_space, "*Paper_Space");
    for (std::size_t k = 0; k < blocks_.size(); ++k) record(block_handles[k], blocks_[k].name);
    w.end_table();
  }
  w.end_section();

  w.section("BLOCKS");
  auto block = [&](const std::string& owner, const std::string& name,
                   const std::vector<Entity>& entities) {
    w.head("BLOCK", owner, {"AcDbEntity"});
    w.group(8, "0");
    if (v2000) w.group(100, "AcDbBlockBegin");
    w.group(2, name);
    w.group(70, 0);
    // With the base point and the later insertion both at the origin, the entities keep their
    // coordinates.
    w.point(10, 0, 0);
    w.group(3, name);
    w.group(1, "");
    for (const Entity& entity : entities) entity_groups(w, entity, layers_, owner);
    w.head("ENDBLK", owner, {"AcDbEntity"});
    w.group(8, "0");
    if (v2000) w.group(100, "AcDbBlockEnd");
  };
  if (v2000) {
    // Both spaces are defined empty; the drawing's entities follow in the ENTITIES section, with
    // the model space record as their owner.
    block(model_space, "*Model_Space", {});
    block(paper_space, "*Paper_Space", {});
  }
  // block_handles is empty in the older version, so it is indexed only for AC1015.
  for (std::size_t k = 0; k < blocks_.size(); ++k)
    block(v2000 ? block_handles[k] : "", blocks_[k].name, blocks_[k].entities);
  w.end_section();

  w.section("ENTITIES");
  for (const Entity& entity : entities_) entity_groups(w, entity, layers_, model_space);
  // A block's definition alone shows nothing; one insertion each, on the layer begin_block
  // declared under the same name, makes it visible.
  for (const Block& inserted : blocks_) {
    w.head("INSERT", model_space, {"AcDbEntity"});
    w.group(8, inserted.name);
    if (v2000) w.group(100, "AcDbBlockReference");
    w.group(2, inserted.name);
    w.point(10, 0, 0);
  }
  w.end_section();

  if (v2000) {
    w.section("OBJECTS");
    // The root dictionary has to be the first object of this section. Its one entry, ACAD_GROUP,
    // points to the empty dictionary after it, which names the root as its owner.
    w.group(0, "DICTIONARY");
    w.group(5, root_dictionary);
    w.group(330, "0");
    w.group(100, "AcDbDictionary");
    w.group(281, 1);
    w.group(3, "ACAD_GROUP");
    w.group(350, group_dictionary);
    w.group(0, "DICTIONARY");
    w.group(5, group_dictionary);
    w.group(330, root_dictionary);
    w.group(100, "AcDbDictionary");
    w.group(281, 1);
    w.end_section();
  }
  w.group(0, "EOF");

  Writer h(out, version);
  h.section("HEADER");
  h.group(9, "$ACADVER");
  h.group(1, v2000 ? "AC1015" : "AC1009");
  if (v2000) {
    h.group(9, "$HANDSEED");
    // Taken from w, whose counter has passed every handle in the body; h has a counter of its own
    // that still stands at the start.
    h.group(5, w.seed());
    h.group(9, "$INSUNITS");
    h.group(70, insunits(unit));
  }
  h.group(9, "$EXTMIN");
  h.point(10, extents_.min_x, extents_.min_y);
  h.group(9, "$EXTMAX");
  h.point(10, extents_.max_x, extents_.max_y);
  h.end_section();
  out << body.str();
}

}  // namespace exports
