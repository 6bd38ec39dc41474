#pragma once
// The 3D part of a frame: meshes sorted by mesh and material and drawn instanced (one draw call
// per run of the same mesh, textures and switches), nearest runs first; the sun's soft shadow
// map fitted around what casts where the cameras see it, drawn again only when something in it
// moved or the fit changed;
// lines and particles batched by texture, transparent meshes far to near. Reads the world's
// render lists; changes nothing in the world.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/render/gpu_cache.h"
#include "engine/render/mesh_programs.h"

namespace ampere {

class Camera;
class MeshRenderer;
class ParticleSystems;
class RenderLists;
struct RenderStats;

// The main light and the ambient around it, as the shaders take them (linear colours).
struct SceneLight {
  Vec3 toLight = glm::normalize(Vec3(0.3f, 1, -0.5f));
  Vec3 color{0.8f};
  Vec3 sky{0.15f, 0.16f, 0.2f};
  Vec3 ground{0.15f, 0.16f, 0.2f};
  bool shadows = true;
  float shadowStrength = 0.6f;
  float rim = 0;
};
SceneLight MainLightOf(const RenderLists& lists);

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(std::string* error);
  // Gathers this frame's instances and renders the shadow map (once for every camera), fitted
  // to what the cameras that will draw see.
  void Prepare(const RenderLists& lists, const SceneLight& light, const std::vector<Camera*>& cameras,
               GpuCache& gpu, RenderStats& stats);
  // Draws through one camera into the bound framebuffer's viewport (already cleared as the
  // camera says).
  void Draw(const Camera& cam, const RenderLists& lists, const ParticleSystems* particles, GpuCache& gpu,
            RenderStats& stats);

  static constexpr int kShadowSize = 1024;
  static constexpr float kMinShadowSpan = 7;  // world units across the map, at least
  // The map's span grows and shrinks in steps of this (world units), and its corner moves in
  // whole texels, so that a camera gliding along does not make the edges crawl.
  static constexpr float kShadowSpanStep = 0.5f;

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float uvTransform[4];
    float emission[4];
  };
  struct Batch {
    GpuCache::GpuMesh* mesh;
    GLuint base, emissionMap;
    bool lit, emission, mirrored, textured, casts;
    int first, count;
  };
  struct View;  // one camera's drawing: its matrices and what is bound so far

  // Prepare's steps: this frame's instances batched, uploaded, and the shadow map drawn afresh
  // when what it shows has changed.
  void BuildBatches(const RenderLists& lists, GpuCache& gpu);
  void UploadInstances();
  void UpdateShadowMap(const std::vector<Camera*>& cameras, RenderStats& stats);
  // The sun's view and projection fitted around the opaque meshes that cast, where the cameras
  // see them; false when no shadow can show.
  bool FitShadow(const std::vector<Camera*>& cameras, Mat4& lightViewProj) const;
  void DrawShadowMap(const Mat4& lightViewProj, RenderStats& stats);

  // Draw's passes, in the order they are drawn.
  void DrawOpaque(View& v, RenderStats& stats);
  void DrawLines(const View& v, const RenderLists& lists, GpuCache& gpu, RenderStats& stats);
  void DrawTransparent(View& v, RenderStats& stats);
  void DrawParticles(const View& v, const ParticleSystems& particles, GpuCache& gpu, RenderStats& stats);
  const MeshPrograms::Program* UseProgram(View& v, const Batch& b);
  void DrawLit(View& v, const Batch& b, RenderStats& stats);

  void DrawBatch(const Batch& b, bool shadowPass);
  // What the shadow map shows: the sun's direction and every opaque mesh with its place.
  std::vector<unsigned char> ShadowKey() const;

  MeshPrograms programs_;
  GLuint shadowProgram_ = 0;
  GLint sViewProj_ = -1;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;

  std::vector<Instance> instances_;
  std::vector<Batch> opaque_;
  std::vector<Batch> transparent_;  // one instance each, in list order
  std::vector<Vec3> transparentCentres_;
  SceneLight light_;
  bool shadowReady_ = false;
  std::vector<unsigned char> shadowKey_;  // of the map as last drawn
  Mat4 shadowMatrix_{1};
};

}  // namespace ampere
