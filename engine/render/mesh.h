#pragma once
// Triangle meshes: positions, normals, texture coordinates and indices on the CPU; the renderer
// uploads them. Primitives match the usual unit sizes (box 1 x 1 x 1, sphere 1 across,
// cylinder and capsule 2 high and 1 across, plane 10 x 10 facing up). Files: Wavefront OBJ.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/serialize/stand_in_asset.h"

namespace ampere {

class Mesh {
 public:
  Mesh();
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<uint32_t> indices;

  // Call after changing the arrays so the GPU copy is refreshed.
  void MarkChanged() { ++version_; }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // Turns every triangle to face along its vertices' normals (the renderer culls back faces).
  void OrientTriangles();
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;

  static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> RoundedBox(Vec3 size = {1, 1, 1}, float radius = 0.1f, int segments = 4);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int slices = 24);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int slices = 24,
                                       int stacks = 8);
  static std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, int subdivisions = 1);
  static std::shared_ptr<Mesh> Quad(Vec2 size = {1, 1});
  // A tube of `sides` around a path of points (world units).
  static std::shared_ptr<Mesh> Tube(const std::vector<Vec3>& path, float radius = 0.1f, int sides = 12);
  // A shared primitive by name ("box", "cube", "sphere", "cylinder", "capsule", "plane", "quad",
  // "roundedbox", "tube"); null for other names.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);
  static std::shared_ptr<Mesh> StandIn() { return Primitive("box"); }

  static std::shared_ptr<Mesh> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                         std::string& error);
  static constexpr const char* kAssetKind = "mesh";

 private:
  uint64_t id_;
  uint64_t version_ = 1;
};

template <>
struct Codec<AssetRef<Mesh>> : StandInAssetCodec<Mesh> {};

}  // namespace ampere
