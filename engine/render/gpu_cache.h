#pragma once
// GPU copies of meshes and textures, made on first use and refreshed when their version moves
// on; copies nobody holds any more are dropped by Collect. Also the streamed buffer through
// which lines, particles and the interface are drawn.
#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace ampere {

class Mesh;
class Texture;
struct RenderStats;

// A corner of a coloured, textured triangle (lines, particles, the interface).
struct FlatVertex {
  Vec3 pos;
  Vec2 uv;
  Vec4 color;
};

class GpuCache {
 public:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    Vec3 boundsMin{0}, boundsMax{0};
    std::weak_ptr<Mesh> owner;
  };

  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Sets up the streamed buffer; needs a current context.
  void Init(GLuint flatProgram);
  GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureOf(const std::shared_ptr<Texture>& tex);  // null: plain white
  void Collect();

  // Draws coloured triangles with one texture through `mvp` (one draw call).
  void DrawFlat(const std::vector<FlatVertex>& verts, GLuint tex, const Mat4& mvp, RenderStats& stats);

 private:
  std::map<uint64_t, GpuMesh> meshes_;
  struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    std::weak_ptr<Texture> owner;
  };
  std::map<uint64_t, GpuTexture> textures_;
  GLuint flatProgram_ = 0, flatVao_ = 0, flatVbo_ = 0;
  GLint flatMvp_ = -1, flatTex_ = -1;
  size_t flatCapacity_ = 0;
};

}  // namespace ampere
