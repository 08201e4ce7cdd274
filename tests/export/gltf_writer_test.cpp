// The glTF file read back by tinygltf: its parts against the poses, in metres.
#include "export/gltf_writer.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/fields.h"
#include "gear/pose.h"
#include "gear/turn_sense.h"

namespace {

using gear::GearPose;
using gear::Point;

tinygltf::Model written(const data::locodata& set, const exports::GltfRequest& request) {
  study::PosedGear gear(set);
  std::ostringstream out;
  exports::write_gltf(out, gear, request);
  std::string bytes = out.str();
  tinygltf::Model model;
  tinygltf::TinyGLTF reader;
  std::string error, warning;
  bool read = request.binary ? reader.LoadBinaryFromMemory(
                                   &model, &error, &warning,
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size()))
                             : reader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                          static_cast<unsigned>(bytes.size()), "");
  EXPECT_TRUE(read) << error;
  EXPECT_EQ(warning, "");
  return model;
}

// An accessor's floats, tightly packed as the writer packs them.
std::vector<float> floats(const tinygltf::Model& model, int index) {
  const tinygltf::Accessor& accessor = model.accessors.at(index);
  const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
  const unsigned char* data =
      model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset;
  std::size_t count = accessor.count * tinygltf::GetNumComponentsInType(accessor.type);
  std::vector<float> values(count);
  std::memcpy(values.data(), data, count * sizeof(float));
  return values;
}

// A gear point in glTF's axes, from the axle, in metres: +X forwards, +Y up.
std::array<double, 3> in_metres(Point p, const GearPose& pose, double k) {
  return {-(p.x - pose.A.x) * k, (p.y - pose.A.y) * k, 0};
}

// v turned by the unit quaternion q = (x, y, z, w).
std::array<double, 3> turned(const float* q, std::array<double, 3> v) {
  double x = q[0], y = q[1], z = q[2], w = q[3];
  std::array<double, 3> u{x, y, z};
  auto cross = [](std::array<double, 3> a, std::array<double, 3> b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                 a[0] * b[1] - a[1] * b[0]};
  };
  std::array<double, 3> t = cross(u, v);
  for (double& c : t) c *= 2;
  std::array<double, 3> c = cross(u, t);
  return {v[0] + w * t[0] + c[0], v[1] + w * t[1] + c[1], v[2] + w * t[2] + c[2]};
}

}  // namespace

// Every part's node at every key stands at its joint of the pose, in metres from the axle,
// and its local +X reaches along the part to the joint at its other end, at the length it had
// at the first key: each rigid part keeps its length. The last key meets the first.
TEST(Gltf, EveryKeyIsThePoseInMetresAndPartsStayRigid) {
  data::locodata set = data::defaults();
  exports::GltfRequest request{{15, -25}, 10, 2, data::Unit::inches, true};
  tinygltf::Model model = written(set, request);
  ASSERT_EQ(model.nodes.size(), exports::gltf_parts.size() + 1);
  EXPECT_EQ(model.nodes[0].name, "GEAR");
  EXPECT_EQ(model.nodes[0].children.size(), exports::gltf_parts.size());
  for (std::size_t n = 0; n < exports::gltf_parts.size(); ++n)
    EXPECT_EQ(model.nodes[n + 1].name, exports::gltf_parts[n].name);
  ASSERT_EQ(model.animations.size(), 2u);
  EXPECT_EQ(model.animations[0].name, "lift arm 15");
  EXPECT_EQ(model.animations[1].name, "lift arm -25");

  study::PosedGear gear(set);
  const double k = 0.0254;
  for (std::size_t a = 0; a < 2; ++a) {
    double angle = request.angles[a];
    int sense = gear::turn_sense(angle);
    const tinygltf::Animation& animation = model.animations[a];
    ASSERT_EQ(animation.channels.size(), 2 * exports::gltf_parts.size());
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
      const exports::GltfPart& part = exports::gltf_parts.at(channel.target_node - 1);
      const tinygltf::AnimationSampler& sampler = animation.samplers.at(channel.sampler);
      std::vector<float> times = floats(model, sampler.input);
      std::vector<float> keys = floats(model, sampler.output);
      ASSERT_EQ(times.size(), 37u);
      EXPECT_FLOAT_EQ(times.back(), 2);
      SCOPED_TRACE(std::string(part.name) + " " + channel.target_path + " at " +
                   std::to_string(angle));
      GearPose first = gear.pose(angle, 0);
      double length = part.from ? std::hypot((first.*part.to).x - (first.*part.from).x,
                                             (first.*part.to).y - (first.*part.from).y) *
                                      k
                                : 0;
      for (std::size_t key = 0; key < times.size(); ++key) {
        GearPose pose = gear.pose(angle, sense * static_cast<int>(10 * key));
        if (channel.target_path == "translation") {
          std::array<double, 3> at = in_metres(pose.*part.origin, pose, k);
          for (int c = 0; c < 3; ++c) ASSERT_NEAR(keys[3 * key + c], at[c], 1e-6) << key;
          continue;
        }
        const float* q = &keys[4 * key];
        if (!part.from) {
          ASSERT_NEAR(std::abs(q[3]), 1, 1e-7);
          continue;
        }
        // From the part's `from` joint, +X at the first key's length reaches its `to` joint.
        std::array<double, 3> along = turned(q, {length, 0, 0});
        std::array<double, 3> from = in_metres(pose.*part.from, pose, k);
        std::array<double, 3> to = in_metres(pose.*part.to, pose, k);
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(from[c] + along[c], to[c], 1e-6) << key;
      }
      std::size_t width = channel.target_path == "translation" ? 3 : 4;
      double sign = 1;
      if (width == 4 && keys[width * 36 + 3] * keys[3] + keys[width * 36 + 2] * keys[2] < 0)
        sign = -1;  // q and -q are the same turn
      for (std::size_t c = 0; c < width; ++c)
        EXPECT_NEAR(keys[width * 36 + c], sign * keys[c], 1e-6) << "the loop closes";
    }
  }
}

// glTF is in metres whatever the set's unit: the built-in set scaled to millimetres gives the
// file of the set in inches within a millionth of the gear's size; the text form holds the
// same as the binary one.
TEST(Gltf, TheSameGearInAnyUnitAndEitherForm) {
  data::locodata inches = data::defaults();
  data::locodata millimetres = inches;
  for (const data::LengthField& length : data::length_fields) millimetres.*length.field *= 25.4;
  tinygltf::Model a = written(inches, {{15}, 5, 4, data::Unit::inches, true});
  tinygltf::Model b = written(millimetres, {{15}, 5, 4, data::Unit::millimetres, false});
  double size = (4 * inches.ab + inches.db + inches.cs) * 0.0254;
  ASSERT_EQ(a.accessors.size(), b.accessors.size());
  for (std::size_t n = 0; n < a.accessors.size(); ++n) {
    if (a.accessors[n].componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) continue;
    std::vector<float> x = floats(a, static_cast<int>(n)), y = floats(b, static_cast<int>(n));
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      ASSERT_NEAR(x[i], y[i], 1e-6 * size) << n << " " << i;
  }
}
