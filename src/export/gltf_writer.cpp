/*
 * Builds a glTF model of the gear out of plain boxes and writes it to a stream, as text or binary.
 * write_gltf takes sizes and resting places from the pose at crank 0, adds a root node and a node
 * with its own mesh for each row of gltf_parts, then an animation for each requested angle.
 * Animations find their nodes by number, so the nodes must keep the order of gltf_parts. Vertices,
 * indices and keys go through Buffer into the model's one buffer. Lengths are scaled to metres,
 * and x is mirrored in places and turns alike.
 */
#include "export/gltf_writer.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

#include "gear/pose.h"
#include "gear/turn_sense.h"
#include "platform/framebuffer.h"
#include "platform/palette.h"

namespace exports {

using gear::GearPose;
using gear::Point;

// Each row names a part, the point it moves with, and the two points its own x axis runs between;
// null points mean a part that does not turn. A new name needs its entries in boxes_of and
// colour_of as well, or it gets the spindle's box and light grey.
const std::vector<GltfPart> gltf_parts = {
    {"CRANK", &GearPose::A, &GearPose::A, &GearPose::B},
    {"CONNECTING_ROD", &GearPose::D, &GearPose::D, &GearPose::B},
    {"CROSSHEAD", &GearPose::D, nullptr, nullptr},
    {"UNION_LINK", &GearPose::C, &GearPose::C, &GearPose::S},
    {"COMBINATION_LEVER", &GearPose::S, &GearPose::S, &GearPose::E},
    {"RADIUS_ROD", &GearPose::E, &GearPose::E, &GearPose::J},
    {"DIE_BLOCK", &GearPose::H, &GearPose::Z, &GearPose::H},
    {"LINK", &GearPose::P, &GearPose::R, &GearPose::P},
    {"ECCENTRIC_ROD", &GearPose::O, &GearPose::O, &GearPose::R},
    {"RETURN_CRANK", &GearPose::A, &GearPose::A, &GearPose::O},
    {"LIFT_ARM", &GearPose::Q, &GearPose::Q, &GearPose::T},
    {"VALVE_SPINDLE", &GearPose::G, nullptr, nullptr},
};

// glTF lengths are metres, so 10 inches must go out as 0.254. A set without a unit has no scale
// and throws, which in write_gltf happens before the stream is touched.
double metres_per_unit(data::Unit unit) {
  switch (unit) {
    case data::Unit::inches:
      return 0.0254;
    case data::Unit::millimetres:
      return 0.001;
    case data::Unit::none:
      break;
  }
  throw std::invalid_argument("a glTF file needs the set's unit");
}

// Mirroring x turns a direction (dx, dy) into (-dx, dy), whose angle is pi less the old one: along
// +x, 0 becomes pi; straight up, pi/2 stays. place_of negates x too, and the two must change
// together.
double gltf_turn(Point from, Point to) {
  return std::numbers::pi - std::atan2(to.y - from.y, to.x - from.x);
}

namespace {

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A box in a part's own axes, in metres: x along the part, y across it in the gear's plane,
// z across the plane.
struct Box {
  // Each low bound must be below its high one; swapped, append_box would make faces that look
  // inwards.
  double x0, x1, y0, y1, z0, z1;
};

// The part's boxes, sized from the set and its pose at crank 0 (every part is rigid, so any
// pose gives the same lengths). A rod runs from pin to pin and a pin's radius (ab / 20) past
// each, a pin's diameter wide and half that thick; each part stands in a slice of its own
// across the plane, the crank's side nearest the wheel.
std::vector<Box> boxes_of(const std::string& name, const data::locodata& set, const GearPose& p,
                          double k) {
  // These are metres already, while lengths taken from the set and the pose below still need `k`.
  // With ab = 12 inches, r and t are 0.01524 and w is 0.03048.
  double r = set.ab / 20 * k, w = 2 * r, t = r;
  // `a` must be the part's origin in gltf_parts, since it is x = 0 in the box. Slice 3 fills z
  // from 3t to 4t.
  auto rod = [&](Point a, Point b, double width, double slice) {
    return Box{-r, distance(a, b) * k + r, -width / 2, width / 2, slice * t, (slice + 1) * t};
  };
  if (name == "CRANK") return {rod(p.A, p.B, 2 * w, 0)};
  if (name == "RETURN_CRANK") return {rod(p.A, p.O, w, 1)};
  if (name == "CONNECTING_ROD") return {rod(p.D, p.B, w, 1)};
  if (name == "CROSSHEAD")  // the block about D and the piston rod forwards from it
    return {{-5 * r, 5 * r, -2.5 * r, 2.5 * r, 0, 2 * t},
            {5 * r, 2 * set.ab * k, -r / 2, r / 2, 0.5 * t, 1.5 * t}};
  if (name == "UNION_LINK") return {rod(p.C, p.S, w, 2)};
  // The lever runs to the farther of E and G, so that the box is long enough for both; its
  // direction still comes from S to E in gltf_parts.
  if (name == "COMBINATION_LEVER")
    return {rod(p.S, distance(p.S, p.E) >= distance(p.S, p.G) ? p.E : p.G, w, 3)};
  if (name == "RADIUS_ROD") return {rod(p.E, p.J, w, 4)};
  if (name == "DIE_BLOCK") return {{-r, r, -2.5 * r, 2.5 * r, 5 * t, 6 * t}};
  if (name == "LINK") {  // from R up past the trunnion by the slot's reach
    double beta = gear::slot_half_angle(set);
    // When the half angle is not finite the link ends a radius beyond P. Otherwise eh = 40 with 30
    // degrees adds 40 * 0.5 = 20 in the set's unit.
    double above = std::isfinite(beta) ? set.eh * std::sin(beta * std::numbers::pi / 180) : 0;
    return {{-distance(p.R, p.P) * k - r, above * k + r, -2 * r, 2 * r, 6 * t, 7 * t}};
  }
  if (name == "ECCENTRIC_ROD") return {rod(p.O, p.R, w, 2)};
  if (name == "LIFT_ARM") return {rod(p.Q, p.T, w, 7)};
  return {{-r, 2 * set.ab * k, -r / 2, r / 2, 4 * t, 5 * t}};  // the valve spindle, forwards
}

int colour_of(const std::string& name) {
  struct Entry {
    const char* name;
    int colour;
  } entries[] = {{"CRANK", platform::light_blue},
                 {"CONNECTING_ROD", platform::blue},
                 {"CROSSHEAD", platform::light_grey},
                 {"UNION_LINK", platform::green},
                 {"COMBINATION_LEVER", platform::yellow},
                 {"RADIUS_ROD", platform::cyan},
                 {"DIE_BLOCK", platform::light_red},
                 {"LINK", platform::magenta},
                 {"ECCENTRIC_ROD", platform::light_green},
                 {"RETURN_CRANK", platform::light_cyan},
                 {"LIFT_ARM", platform::brown},
                 {"VALVE_SPINDLE", platform::dark_grey}};
  for (const Entry& entry : entries)
    if (name == entry.name) return entry.colour;
  return platform::light_grey;
}

// The palette's sRGB as the linear factors glTF's materials take.
std::vector<double> linear_colour(int index) {
  std::uint32_t rgb = platform::Framebuffer::rgb(index);
  std::vector<double> factor;
  // Channels are taken red, green, blue. Byte 128 is 0.502 and comes out near 0.216; bytes up to
  // 10 fall on the straight part of the curve.
  for (int shift : {16, 8, 0}) {
    double c = ((rgb >> shift) & 0xFF) / 255.0;
    factor.push_back(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  factor.push_back(1);
  return factor;
}

// The one buffer of the file, its views and accessors made as the data goes in.
class Buffer {
 public:
  // add_view writes to buffer 0, so this must add the model's first buffer, and the model must
  // outlive this object, which holds a reference.
  explicit Buffer(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  // Returns the number of the new accessor. `components` must agree with `type`, 3 for VEC3, since
  // it divides the floats into elements. Animation data passes a target of 0, as glTF targets are
  // for vertex and index data.
  int floats(const std::vector<float>& values, int type, int components, int target, bool bounds) {
    int view = add_view(values.data(), values.size() * sizeof(float), target);
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.type = type;
    accessor.count = values.size() / components;
    // glTF requires bounds on vertex positions and on animation times. They are taken from the
    // floats as stored, so they match the bytes exactly.
    if (bounds) {
      accessor.minValues.assign(components, std::numeric_limits<double>::max());
      accessor.maxValues.assign(components, std::numeric_limits<double>::lowest());
      for (std::size_t k = 0; k < values.size(); ++k) {
        double& low = accessor.minValues[k % components];
        double& high = accessor.maxValues[k % components];
        low = std::min(low, static_cast<double>(values[k]));
        high = std::max(high, static_cast<double>(values[k]));
      }
    }
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
  }

  int indices(const std::vector<std::uint16_t>& values) {
    int view = add_view(values.data(), values.size() * sizeof(std::uint16_t),
                        TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    accessor.type = TINYGLTF_TYPE_SCALAR;
    accessor.count = values.size();
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
  }

 private:
  int add_view(const void* data, std::size_t size, int target) {
    // Padding goes in before the offset is taken, as glTF wants accessors aligned to their
    // component size: after 6 bytes two zeros follow and the view starts at 8.
    std::vector<unsigned char>& bytes = model_.buffers[0].data;
    while (bytes.size() % 4) bytes.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = size;
    view.target = target;
    const auto* first = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), first, first + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
  }

  tinygltf::Model& model_;
};

// Six faces of four corners each, so every face has its own normal.
void append_box(const Box& b, std::vector<float>& positions, std::vector<float>& normals,
                std::vector<std::uint16_t>& indices) {
  struct Face {
    int axis;
    double sign;
  } faces[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
  const double low[3] = {b.x0, b.y0, b.z0}, high[3] = {b.x1, b.y1, b.z1};
  for (const Face& face : faces) {
    // Taken in a cycle, so that u, v and axis stay right-handed: axis 1 gives u = 2, v = 0.
    int u = (face.axis + 1) % 3, v = (face.axis + 2) % 3;
    // Indices count from the vertices already there, 24 to a box, so a second box starts at 24.
    // Their 16 bits limit how many boxes one mesh can hold.
    auto first = static_cast<std::uint16_t>(positions.size() / 3);
    double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& corner : corners) {
      double point[3];
      point[face.axis] = face.sign > 0 ? high[face.axis] : low[face.axis];
      point[u] = corner[0] ? high[u] : low[u];
      point[v] = corner[1] ? high[v] : low[v];
      for (int c = 0; c < 3; ++c) {
        positions.push_back(static_cast<float>(point[c]));
        normals.push_back(c == face.axis ? static_cast<float>(face.sign) : 0.0f);
      }
    }
    // Anticlockwise seen from outside: u, v, axis is a right-handed turn of the axes.
    std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    // On the low side the same order would run clockwise seen from outside; swapping gives 0, 2, 1
    // and 0, 3, 2, so that viewers that hide back faces still show it.
    if (face.sign < 0) std::swap(order[1], order[2]), std::swap(order[4], order[5]);
    for (std::uint16_t corner : order)
      indices.push_back(static_cast<std::uint16_t>(first + corner));
  }
}

int add_mesh(tinygltf::Model& model, Buffer& buffer, const std::string& name,
             const std::vector<Box>& boxes) {
  std::vector<float> positions, normals;
  std::vector<std::uint16_t> indices;
  for (const Box& box : boxes) append_box(box, positions, normals, indices);
  tinygltf::Primitive primitive;
  primitive.attributes["POSITION"] =
      buffer.floats(positions, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
  primitive.attributes["NORMAL"] =
      buffer.floats(normals, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
  primitive.indices = buffer.indices(indices);
  primitive.mode = TINYGLTF_MODE_TRIANGLES;

  tinygltf::Material material;
  material.name = name;
  material.pbrMetallicRoughness.baseColorFactor = linear_colour(colour_of(name));
  material.pbrMetallicRoughness.metallicFactor = 0;
  material.pbrMetallicRoughness.roughnessFactor = 0.8;
  model.materials.push_back(material);
  primitive.material = static_cast<int>(model.materials.size() - 1);

  tinygltf::Mesh mesh;
  mesh.name = name;
  mesh.primitives.push_back(primitive);
  model.meshes.push_back(mesh);
  return static_cast<int>(model.meshes.size() - 1);
}

// The part's place (from the axle, in glTF's axes) and its turn as a quaternion about +Z.
std::array<float, 3> place_of(const GltfPart& part, const GearPose& pose, double k) {
  Point p = pose.*part.origin;
  return {static_cast<float>(-(p.x - pose.A.x) * k), static_cast<float>((p.y - pose.A.y) * k),
          0.0f};
}
std::array<double, 4> turn_of(const GltfPart& part, const GearPose& pose) {
  // Parts without points keep the identity, and this test must come before the null pointers are
  // used. For the others phi = pi gives (0, 0, 1, 0).
  if (!part.from) return {0, 0, 0, 1};
  double phi = gltf_turn(pose.*part.from, pose.*part.to);
  return {0, 0, std::sin(phi / 2), std::cos(phi / 2)};
}

// The title in printable ASCII, each other byte as '?': glTF names are UTF-8.
std::string plain_name(std::string name) {
  for (char& c : name)
    if (c < 0x20 || c > 0x7E) c = '?';
  return name;
}

// std::to_string gives six decimals: 12.500000 is cut to 12.5, and 20.000000 to "20." and then to
// 20, the point shielding the zero before it.
std::string number_name(double angle) {
  std::string text = std::to_string(angle);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// request.step must be above 0 for the loop to end and must divide 360 for the last key to close
// the turn: 10 gives 37 keys from 0 to 360, 50 would stop at 350.
void add_animation(tinygltf::Model& model, Buffer& buffer, study::PosedGear& gear, double angle,
                   const GltfRequest& request, double k) {
  int sense = gear::turn_sense(angle);
  std::vector<float> times;
  std::vector<std::vector<float>> places(gltf_parts.size()), turns(gltf_parts.size());
  std::vector<std::array<double, 4>> last(gltf_parts.size());
  for (int turned = 0; turned <= 360; turned += request.step) {
    GearPose pose = gear.pose(angle, sense * turned);
    times.push_back(static_cast<float>(request.seconds_per_turn * turned / 360));
    for (std::size_t n = 0; n < gltf_parts.size(); ++n) {
      std::array<float, 3> place = place_of(gltf_parts[n], pose, k);
      places[n].insert(places[n].end(), place.begin(), place.end());
      // Each key on the same side of the sphere as the one before, so that the turn between
      // two keys is the short one.
      std::array<double, 4> q = turn_of(gltf_parts[n], pose);
      // q and -q are the same turn. When phi wraps from 6.2 to 0.1, the halves 3.1 and 0.05 give a
      // dot of about -1, so the new key is negated. x and y are 0 and can be left out.
      double dot = q[2] * last[n][2] + q[3] * last[n][3];
      if (turned > 0 && dot < 0)
        for (double& c : q) c = -c;
      // Kept after the change of sign, because the next key must be compared with what was
      // written.
      last[n] = q;
      for (double c : q) turns[n].push_back(static_cast<float>(c));
    }
  }
  tinygltf::Animation animation;
  animation.name = "lift arm " + number_name(angle);
  // One accessor of times serves all the samplers, so each part must have a place and a turn for
  // each time.
  int input = buffer.floats(times, TINYGLTF_TYPE_SCALAR, 1, 0, true);
  for (std::size_t n = 0; n < gltf_parts.size(); ++n) {
    int node = static_cast<int>(n + 1);
    for (const char* path : {"translation", "rotation"}) {
      bool translation = std::strcmp(path, "translation") == 0;
      tinygltf::AnimationSampler sampler;
      sampler.input = input;
      sampler.output = translation ? buffer.floats(places[n], TINYGLTF_TYPE_VEC3, 3, 0, false)
                                   : buffer.floats(turns[n], TINYGLTF_TYPE_VEC4, 4, 0, false);
      sampler.interpolation = "LINEAR";
      animation.samplers.push_back(sampler);
      tinygltf::AnimationChannel channel;
      channel.sampler = static_cast<int>(animation.samplers.size() - 1);
      channel.target_node = node;
      channel.target_path = path;
      animation.channels.push_back(channel);
    }
  }
  model.animations.push_back(animation);
}

}  // namespace

// Node 0 is the root; node n + 1 is part n, placed as at the first animation's first key.
void write_gltf(std::ostream& out, study::PosedGear& gear, const GltfRequest& request) {
  const data::locodata& set = gear.set();
  double k = metres_per_unit(request.unit);
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "walschaerts-report";
  Buffer buffer(model);

  double first_angle = request.angles.empty() ? 0 : request.angles.front();
  GearPose start = gear.pose(first_angle, 0);
  tinygltf::Node root;
  root.name = "GEAR";
  model.nodes.push_back(root);
  for (std::size_t n = 0; n < gltf_parts.size(); ++n) {
    const GltfPart& part = gltf_parts[n];
    tinygltf::Node node;
    node.name = part.name;
    node.mesh = add_mesh(model, buffer, part.name, boxes_of(part.name, set, start, k));
    std::array<float, 3> place = place_of(part, start, k);
    node.translation.assign(place.begin(), place.end());
    std::array<double, 4> turn = turn_of(part, start);
    node.rotation.assign(turn.begin(), turn.end());
    model.nodes.push_back(node);
    // The root is reached by index, because push_back may move the nodes and a kept reference
    // would dangle.
    model.nodes[0].children.push_back(static_cast<int>(n + 1));
  }
  for (double angle : request.angles) add_animation(model, buffer, gear, angle, request, k);

  tinygltf::Scene scene;
  scene.name = plain_name(set.name);
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, out, !request.binary, request.binary))
    throw std::runtime_error("the glTF file could not be made");
}

}  // namespace exports
