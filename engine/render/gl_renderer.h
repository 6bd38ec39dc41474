#pragma once
// Draws a world with OpenGL ES 3.0: every live camera (by depth) with its meshes, lines and
// particles, lit by the main directional light and ambient, then the interface canvases on
// top. Needs a current GL context (a Window, or an offscreen one).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ampere {

class World;
class Texture;
class Mesh;

struct RenderStats {
  int drawCalls = 0;
  int meshes = 0;
  int particles = 0;
  int uiItems = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false with `error` when the context cannot run them.
  bool Init(std::string* error);
  // Draws one frame into the bound framebuffer of width x height pixels.
  void Render(World& world, int width, int height);
  const RenderStats& stats() const { return stats_; }

  // Pixels of the bound framebuffer as RGBA, top row first.
  static std::vector<uint8_t> ReadPixels(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

// Writes RGBA pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace ampere
