#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_lists.h"
#include "engine/render/scene_pass.h"
#include "engine/render/ui_pass.h"
#include "engine/ui/event_system.h"

namespace ampere {

struct GlRenderer::Impl {
  GLuint flatProgram = 0;
  GpuCache gpu;
  ScenePass scene;
  long long frame = 0;
  // The 3D picture kept while a screen-wide image covers it (see UiCoversScreen): drawn once
  // into its own target, then copied to the screen each frame instead of drawn again.
  GLuint keptFbo = 0, keptColor = 0, keptDepth = 0;
  int keptWidth = 0, keptHeight = 0;
  bool kept = false;
  ~Impl() {
    if (flatProgram) glDeleteProgram(flatProgram);
    if (keptFbo) glDeleteFramebuffers(1, &keptFbo);
    if (keptColor) glDeleteTextures(1, &keptColor);
    if (keptDepth) glDeleteRenderbuffers(1, &keptDepth);
  }
  // Binds the kept picture's target at this size (made on first use); false if GL cannot.
  bool BindKeptTarget(int width, int height) {
    if (!keptFbo || keptWidth != width || keptHeight != height) {
      if (!keptFbo) {
        glGenFramebuffers(1, &keptFbo);
        glGenTextures(1, &keptColor);
        glGenRenderbuffers(1, &keptDepth);
      }
      glBindTexture(GL_TEXTURE_2D, keptColor);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glBindRenderbuffer(GL_RENDERBUFFER, keptDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glBindFramebuffer(GL_FRAMEBUFFER, keptFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptColor, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth);
      keptWidth = width, keptHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  void ShowKept() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, keptWidth, keptHeight, 0, 0, keptWidth, keptHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

namespace {

void DrawCamera(Camera& cam, const RenderLists& lists, const ParticleSystems* particles, ScenePass& scene,
                GpuCache& gpu, RenderStats& stats) {
  if (cam.clearFlags == CameraClear::SolidColor) {
    const Color& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags == CameraClear::Depth) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  scene.Draw(cam, lists, particles, gpu, stats);
}

}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string* error) {
  Impl& r = *impl_;
  if (!r.scene.Init(error)) return false;
  r.flatProgram = gl::Link(gl::kFlatVs, gl::kFlatFs, error);
  if (!r.flatProgram) return false;
  r.gpu.Init(r.flatProgram);
  if (glGetError() != GL_NO_ERROR && error) *error = "GL error while setting up the renderer";
  return true;
}

void GlRenderer::Render(World& world, int width, int height) {
  Impl& r = *impl_;
  stats_ = {};
  if (++r.frame % 300 == 0) r.gpu.Collect();
  const RenderLists* lists = world.GetSystem<RenderLists>();
  std::vector<Camera*> cameras;
  if (lists) cameras = lists->cameras.items();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const ParticleSystems* particles = world.GetSystem<ParticleSystems>();
  const std::vector<UiDrawItem> ui = CollectUi(world);
  // Under a screen-wide backdrop the 3D picture barely shows: it is drawn once and kept.
  const bool covered = !cameras.empty() && UiCoversScreen(ui, width, height);
  if (!covered) r.kept = false;
  glDisable(GL_SCISSOR_TEST);
  const bool anyOverUi = std::any_of(cameras.begin(), cameras.end(), [](Camera* c) { return c->overUi; });
  if (covered && r.kept && r.keptWidth == width && r.keptHeight == height) {
    // The kept picture stands for the cameras under the interface only: a camera drawn over it
    // (the unlock face's turntable) shows what lives now, meshes switched on since and the turn.
    if (anyOverUi) r.scene.Prepare(*lists, MainLightOf(*lists), cameras, r.gpu, stats_);
    r.ShowKept();
  } else {
    // The shadow map first: it draws into its own target.
    if (!cameras.empty()) r.scene.Prepare(*lists, MainLightOf(*lists), cameras, r.gpu, stats_);
    const bool keeping = covered && r.BindKeptTarget(width, height);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    // A first camera that clears the whole screen spares clearing it twice.
    auto firstOnScreen = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->overUi; });
    if (firstOnScreen == cameras.end() || (*firstOnScreen)->clearFlags != CameraClear::SolidColor) {
      glClearColor(0.08f, 0.08f, 0.1f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras)
      if (!cam->overUi) DrawCamera(*cam, *lists, particles, r.scene, r.gpu, stats_);
    if (keeping) {
      r.ShowKept();
      r.kept = true;
    }
  }
  // Cameras over the interface test depth on the screen, which the kept picture did not clear.
  if (r.kept && anyOverUi) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // The interface: screen pixels, bottom-left origin, drawn in order over everything (laid
  // out in the world's Layout phase).
  DrawUi(world, ui, width, height, r.gpu, stats_);

  // Cameras drawn over the interface (a 3D picture inside a screen), each in its rectangle.
  for (Camera* cam : cameras) {
    if (!cam->overUi || cam->screenRect.z <= 0 || cam->screenRect.w <= 0) continue;
    auto x = static_cast<GLint>(cam->screenRect.x), y = static_cast<GLint>(cam->screenRect.y);
    auto w = static_cast<GLsizei>(cam->screenRect.z), h = static_cast<GLsizei>(cam->screenRect.w);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    DrawCamera(*cam, *lists, particles, r.scene, r.gpu, stats_);
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, width, height);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's first row is the bottom one; images start at the top.
  std::vector<uint8_t> flipped(px.size());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&px[static_cast<size_t>(height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return flipped;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  if (rgba.size() < static_cast<size_t>(width) * height * 4 ||
      !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace ampere
