#include "export/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/shortest_number.h"

namespace exports {

namespace {

// Plain decimals, never an exponent, in the shortest form that reads back as the same double.
std::string decimal(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a DXF coordinate must be finite");
  if (value == 0) return "0.0";  // no "-0"
  std::string s = data::shortest_fixed(value);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

// One group: its code on a line, its value on the next.
void group(std::ostream& out, int code, const std::string& value) {
  out << code << '\n' << value << '\n';
}
void group(std::ostream& out, int code, double value) { group(out, code, decimal(value)); }
void group(std::ostream& out, int code, int value) { group(out, code, std::to_string(value)); }

void point(std::ostream& out, int code, double x, double y) {
  group(out, code, x);
  group(out, code + 10, y);
  group(out, code + 20, 0.0);
}

bool allowed_name(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$';
  });
}

}  // namespace

void DxfDrawing::add_layer(const std::string& name, int colour) {
  if (!allowed_name(name)) throw std::invalid_argument("DXF layer name \"" + name + "\"");
  if (colour < 1 || colour > 255) throw std::invalid_argument("DXF layer colour");
  for (const Layer& layer : layers_)
    if (layer.name == name) throw std::invalid_argument("DXF layer " + name + " twice");
  layers_.push_back({name, colour});
}

std::size_t DxfDrawing::layer_index(const std::string& name) const {
  for (std::size_t k = 0; k < layers_.size(); ++k)
    if (layers_[k].name == name) return k;
  throw std::invalid_argument("DXF layer " + name + " not declared");
}

void DxfDrawing::extend(double x, double y) {
  if (!any_) {
    min_x_ = max_x_ = x;
    min_y_ = max_y_ = y;
    any_ = true;
    return;
  }
  min_x_ = std::min(min_x_, x);
  max_x_ = std::max(max_x_, x);
  min_y_ = std::min(min_y_, y);
  max_y_ = std::max(max_y_, y);
}

void DxfDrawing::line(const std::string& layer, double x1, double y1, double x2, double y2) {
  entities_.push_back({Kind::line, layer_index(layer), x1, y1, x2, y2, 0});
  extend(x1, y1);
  extend(x2, y2);
}

void DxfDrawing::circle(const std::string& layer, double x, double y, double radius) {
  entities_.push_back({Kind::circle, layer_index(layer), x, y, radius, 0, 0});
  extend(x - radius, y - radius);
  extend(x + radius, y + radius);
}

// The extents take the arc's whole circle: a little generous, never too small.
void DxfDrawing::arc(const std::string& layer, double x, double y, double radius,
                     double start_angle, double end_angle) {
  entities_.push_back({Kind::arc, layer_index(layer), x, y, radius, start_angle, end_angle});
  extend(x - radius, y - radius);
  extend(x + radius, y + radius);
}

void DxfDrawing::write(std::ostream& out) const {
  group(out, 0, "SECTION");
  group(out, 2, "HEADER");
  group(out, 9, "$ACADVER");
  group(out, 1, "AC1009");
  group(out, 9, "$EXTMIN");
  point(out, 10, min_x_, min_y_);
  group(out, 9, "$EXTMAX");
  point(out, 10, max_x_, max_y_);
  group(out, 0, "ENDSEC");

  group(out, 0, "SECTION");
  group(out, 2, "TABLES");
  group(out, 0, "TABLE");
  group(out, 2, "LTYPE");
  group(out, 70, 1);
  group(out, 0, "LTYPE");
  group(out, 2, "CONTINUOUS");
  group(out, 70, 0);
  group(out, 3, "Solid line");
  group(out, 72, 65);
  group(out, 73, 0);
  group(out, 40, 0.0);
  group(out, 0, "ENDTAB");
  group(out, 0, "TABLE");
  group(out, 2, "LAYER");
  group(out, 70, static_cast<int>(layers_.size() + 1));
  auto layer_entry = [&out](const std::string& name, int colour) {
    group(out, 0, "LAYER");
    group(out, 2, name);
    group(out, 70, 0);
    group(out, 62, colour);
    group(out, 6, "CONTINUOUS");
  };
  layer_entry("0", 7);  // every drawing has layer 0
  for (const Layer& layer : layers_) layer_entry(layer.name, layer.colour);
  group(out, 0, "ENDTAB");
  group(out, 0, "ENDSEC");

  group(out, 0, "SECTION");
  group(out, 2, "ENTITIES");
  for (const Entity& entity : entities_) {
    const std::string& layer = layers_[entity.layer].name;
    switch (entity.kind) {
      case Kind::line:
        group(out, 0, "LINE");
        group(out, 8, layer);
        point(out, 10, entity.a, entity.b);
        point(out, 11, entity.c, entity.d);
        break;
      case Kind::circle:
        group(out, 0, "CIRCLE");
        group(out, 8, layer);
        point(out, 10, entity.a, entity.b);
        group(out, 40, entity.c);
        break;
      case Kind::arc:
        group(out, 0, "ARC");
        group(out, 8, layer);
        point(out, 10, entity.a, entity.b);
        group(out, 40, entity.c);
        group(out, 50, entity.d);
        group(out, 51, entity.e);
        break;
    }
  }
  group(out, 0, "ENDSEC");
  group(out, 0, "EOF");
}

}  // namespace exports
