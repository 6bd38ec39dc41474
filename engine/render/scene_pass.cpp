/*
 * Draws a world's meshes, lines and particles through GL, with one shadow map for the sun. After a
 * successful Init, Prepare sorts the meshes into instanced batches, uploads their instance data
 * and redraws the shadow map if something in it changed. Draw then renders one camera from those
 * batches, so it has to follow Prepare. Opaque meshes fill the depth buffer first, and lines,
 * transparent meshes and particles are blended over them in that order, each stage relying on GL
 * state the earlier ones set.
 */
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>
#include <type_traits>

#include "engine/render/camera.h"
#include "engine/render/flat_geometry.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_lists.h"
#include "engine/render/shadow_fit.h"

namespace ampere {

namespace {

// The shaders' gamma: 2.
float ToLinear(float c) { return c * c; }
Vec3 ToLinear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

bool IsTransparent(const Material& m) { return m.transparent || m.color.a < 1; }

}  // namespace

// The first directional light in creation order wins and any others are ignored; with none, the
// default SceneLight is returned.
SceneLight MainLightOf(const RenderLists& lists) {
  SceneLight s;
  for (Light* l : lists.lights.items()) {
    if (l->type != LightType::Directional) continue;
    s.toLight = -l->transform().forward();
    s.color = ToLinear(l->color) * l->intensity;
    s.sky = ToLinear(l->ambientColor);
    s.ground = l->groundColor.r < 0 ? s.sky : ToLinear(l->groundColor);
    s.shadows = l->shadows;
    s.shadowStrength = math::Clamp01(l->shadowStrength);
    s.rim = std::max(0.0f, l->rimStrength);
    break;
  }
  return s;
}

ScenePass::~ScenePass() {
  if (shadowProgram_) glDeleteProgram(shadowProgram_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

bool ScenePass::Init(std::string* error) {
  // The richest and the plainest variants, so that a context that cannot run them says so now.
  using P = MeshPrograms;
  if (!programs_.Get(P::kLit | P::kTextured | P::kShadowed | P::kRim | P::kEmission, error) ||
      !programs_.Get(0, error))
    return false;
  shadowProgram_ = gl::Link(gl::kShadowVs, gl::kShadowFs, error);
  if (!shadowProgram_) return false;
  sViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
  glGenBuffers(1, &instanceVbo_);

  // The shadow map: depth only, compared by the sampler with filtering for soft edges.
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Drawing still works, without shadows.
    glDeleteFramebuffers(1, &shadowFbo_);
    // Zero is what UpdateShadowMap tests, so no map is drawn.
    shadowFbo_ = 0;
  }
  return true;
}

void ScenePass::Prepare(const RenderLists& lists, const SceneLight& light,
                        const std::vector<Camera*>& cameras, GpuCache& gpu, RenderStats& stats) {
  // Each step feeds the next: batches are ranges of instances_, and the shadow pass draws them
  // from the buffer just uploaded. stats.meshes counts instances, so a renderer with two materials
  // adds two.
  light_ = light;
  BuildBatches(lists, gpu);
  stats.meshes += static_cast<int>(instances_.size());
  UploadInstances();
  UpdateShadowMap(cameras, stats);
}

// Batches keep pointers into the cache, so its entries must stay in place until the next rebuild.
void ScenePass::BuildBatches(const RenderLists& lists, GpuCache& gpu) {
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  transparentCentres_.clear();

  // Opaque renderers sorted by what a draw call shares, so that each run is one call.
  // A renderer's later materials draw its mesh again over the earlier ones, so the material's
  // place leads the key: every first material is drawn before any second one.
  struct Entry {
    // Tuples compare from the left, so the material's place decides first, then the mesh, then
    // textures and flags. Three boxes and a sphere with one plain material, alike in all else,
    // sort into two neighbouring groups and end as two draw calls.
    std::tuple<int, uint64_t, GLuint, bool, GLuint, bool, bool, bool, bool> key;
    MeshRenderer* renderer;
    const Material* material;
    GpuCache::GpuMesh* mesh;
  };
  std::vector<Entry> opaque;
  std::vector<Entry> transparent;
  opaque.reserve(lists.meshes.items().size());
  for (MeshRenderer* mr : lists.meshes.items()) {
    if (!mr->mesh()) continue;
    GpuCache::GpuMesh& g = gpu.Upload(mr->mesh());
    // A negative determinant, as from a scale of (-1, 1, 1), reverses the winding of the
    // triangles; such instances need the other front face and cannot share a call with the rest.
    bool mirrored = glm::determinant(glm::mat3(mr->transform().localToWorld())) < 0;
    for (int i = 0; i < mr->materialCount(); ++i) {
      const Material& mat = mr->material(i);
      bool emission = mat.emissionEnabled();
      // With emission off the map counts as 0, so a leftover map does not split a run.
      Entry e{{i, mr->mesh()->id(), gpu.TextureOf(mat.mainTexture.asset), mat.mainTexture.asset != nullptr,
               emission ? gpu.TextureOf(mat.emissionMap.asset) : 0u, mat.lit, emission, mirrored,
               mr->castShadows},
              mr,
              &mat,
              &g};
      (IsTransparent(mat) ? transparent : opaque).push_back(e);
    }
  }
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });

  auto addInstance = [&](MeshRenderer* mr, const Material& mat) {
    const Mat4& model = mr->transform().localToWorld();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the model matrix itself would tilt them.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    Instance in{};
    std::copy_n(&model[0][0], 16, in.model);
    std::copy_n(&normal[0][0], 9, in.normal);
    in.color[0] = mat.color.r, in.color[1] = mat.color.g, in.color[2] = mat.color.b,
    in.color[3] = mat.color.a;
    in.uvTransform[0] = mat.mainTextureScale.x, in.uvTransform[1] = mat.mainTextureScale.y;
    in.uvTransform[2] = mat.mainTextureOffset.x, in.uvTransform[3] = mat.mainTextureOffset.y;
    in.emission[0] = mat.emissionColor.r, in.emission[1] = mat.emissionColor.g,
    in.emission[2] = mat.emissionColor.b;
    instances_.push_back(in);
  };
  for (const Entry& e : opaque) {
    auto [slot, meshId, base, textured, emissionMap, lit, emission, mirrored, casts] = e.key;
    // The material's place is not compared: a first and a second material with the same state may
    // share a run, and the layers still hold because instances are drawn in order.
    if (opaque_.empty() || opaque_.back().mesh != e.mesh || opaque_.back().base != base ||
        opaque_.back().emissionMap != emissionMap || opaque_.back().lit != lit ||
        opaque_.back().emission != emission || opaque_.back().mirrored != mirrored ||
        opaque_.back().casts != casts)
      opaque_.push_back({e.mesh, base, emissionMap, lit, emission, mirrored, textured, casts,
                         static_cast<int>(instances_.size()), 0});
    ++opaque_.back().count;
    addInstance(e.renderer, *e.material);
  }
  // Each transparent entry gets a batch of its own, since the back-to-front order differs by
  // camera. transparentCentres_ runs parallel to transparent_ and shares its indices.
  for (const Entry& e : transparent) {
    auto [slot, meshId, base, textured, emissionMap, lit, emission, mirrored, casts] = e.key;
    transparent_.push_back({e.mesh, base, emissionMap, lit, emission, mirrored, textured, casts,
                            static_cast<int>(instances_.size()), 1});
    transparentCentres_.push_back(e.renderer->transform().position());
    addInstance(e.renderer, *e.material);
  }
}

void ScenePass::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    // At least doubling keeps a slowly growing scene from reallocating each frame: with 1000 bytes
    // held, a need for 1200 allocates 2000.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Kept from the last frame while nothing in it has moved and the fit is the same.
void ScenePass::UpdateShadowMap(const std::vector<Camera*>& cameras, RenderStats& stats) {
  Mat4 lightViewProj;
  if (!light_.shadows || !shadowFbo_ || opaque_.empty() || !FitShadow(cameras, lightViewProj)) {
    // Nothing casts where a camera looks: no map, and the cheaper unshadowed shading.
    shadowReady_ = false;
    shadowKey_.clear();
    return;
  }
  std::vector<unsigned char> key = ShadowKey();
  auto* fit = reinterpret_cast<const unsigned char*>(&lightViewProj[0][0]);
  // With the fit in the key, a camera that moves while the casters' bounds stay inside the part it
  // sees reuses the map, and one that cuts them differently has it redrawn.
  key.insert(key.end(), fit, fit + sizeof lightViewProj);
  if (shadowReady_ && key == shadowKey_) return;
  shadowKey_ = std::move(key);
  DrawShadowMap(lightViewProj, stats);
  shadowReady_ = true;
}

// Fitted in the sun's view around the meshes that cast: a shadow lies where its caster is in that
// view, so receivers need no room in it; those beyond the casters' depth compare as behind them
// (the sampler clamps the depth it compares). Across, only the part some camera sees: a long
// track or a wide sea would otherwise spread the texels thin and step the edges.
bool ScenePass::FitShadow(const std::vector<Camera*>& cameras, Mat4& lightViewProj) const {
  // lookAt needs an up that is not parallel to the view direction, which the Y axis would be with
  // the sun straight overhead.
  Vec3 up = std::abs(light_.toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAt(Vec3(0), -light_.toLight, up);
  Box3 casters, world;  // casters in the sun's view; everything drawn, in the world
  auto addBounds = [&](const Batch& b, bool opaque) {
    for (int i = b.first; i < b.first + b.count; ++i) {
      Mat4 model = glm::make_mat4(instances_[static_cast<size_t>(i)].model);
      for (int c = 0; c < 8; ++c) {
        // The bits of c pick the corner: 5 is binary 101, giving maximum x, minimum y and maximum
        // z.
        Vec3 local((c & 1) ? b.mesh->boundsMax.x : b.mesh->boundsMin.x,
                   (c & 2) ? b.mesh->boundsMax.y : b.mesh->boundsMin.y,
                   (c & 4) ? b.mesh->boundsMax.z : b.mesh->boundsMin.z);
        Vec3 p(model * Vec4(local, 1));
        world.Add(p);
        if (opaque && b.casts) casters.Add(Vec3(view * Vec4(p, 1)));
      }
    }
  };
  for (const Batch& b : opaque_) addBounds(b, true);
  for (const Batch& b : transparent_) addBounds(b, false);
  if (casters.empty()) return false;
  Box3 seen;
  for (const Camera* cam : cameras)
    seen.Add(SeenPart(cam->projectionMatrix() * cam->viewMatrix(), world, view));
  Vec3 lo = casters.lo, hi = casters.hi;
  if (!cameras.empty()) {
    // Only across is the box cut to what is seen. Depth keeps the full range of the casters, since
    // one far towards the sun still throws its shadow into the view.
    for (int axis = 0; axis < 2; ++axis) {
      lo[axis] = std::max(lo[axis], seen.lo[axis]);
      hi[axis] = std::min(hi[axis], seen.hi[axis]);
    }
    if (seen.empty() || lo.x > hi.x || lo.y > hi.y) return false;
  }
  // Never tighter than this across, so that a small group of casters keeps edges as soft as a
  // board's.
  for (int axis = 0; axis < 2; ++axis) {
    // Half of what is missing goes to each side, so the centre stays: a span short by 2 grows by 1
    // each way.
    float grow = std::max(0.0f, kMinShadowSpan - (hi[axis] - lo[axis])) * 0.5f;
    lo[axis] -= grow, hi[axis] += grow;
  }
  float margin = 0.05f * std::max(hi.x - lo.x, hi.y - lo.y) + 0.01f;
  // Across: the span in steps with one to spare, its corner on the texel grid.
  for (int axis = 0; axis < 2; ++axis) {
    lo[axis] -= margin, hi[axis] += margin;
    // Whole steps keep the texel size constant while the extents change a little, and the grid
    // corner keeps shadow edges from crawling. A width of 2.3 steps becomes 4; the spare one makes
    // up for the corner moving down by up to a texel.
    float span = (std::ceil((hi[axis] - lo[axis]) / kShadowSpanStep) + 1) * kShadowSpanStep;
    float texel = span / (kShadowSize - 2);
    lo[axis] = std::floor(lo[axis] / texel) * texel;
    hi[axis] = lo[axis] + span;
  }
  // The view looks down negative z, so near and far are the negated bounds: casters from z -8 to
  // -2 give 2 to 8, widened by the margin.
  Mat4 proj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - margin, -lo.z + margin);
  lightViewProj = proj * view;
  return true;
}

void ScenePass::DrawShadowMap(const Mat4& lightViewProj, RenderStats& stats) {
  // Clip space to the map inside its one-texel border (kept clear, so that what lies beside the
  // map reads it as lit), and a small depth bias against acne.
  const float inside = static_cast<float>(kShadowSize - 2) / kShadowSize;
  // Clip x of -1 maps to 0.5 - 0.5 * inside = 1 / kShadowSize, one texel in, which matches the
  // viewport below; the two have to change together.
  Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f, 0.5f, 0.5f - 0.0015f)) *
              glm::scale(Mat4(1), Vec3(0.5f * inside, 0.5f * inside, 0.5f));
  shadowMatrix_ = bias * lightViewProj;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  // The clear obeys the depth mask, so it has to be on first; it ignores the viewport, so the
  // border is cleared as well.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glViewport(1, 1, kShadowSize - 2, kShadowSize - 2);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  // Back faces only: fewer triangles, and the lit front faces do not shadow themselves.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(sViewProj_, 1, GL_FALSE, &lightViewProj[0][0]);
  for (const Batch& b : opaque_) {
    if (!b.casts) continue;
    DrawBatch(b, true);
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Culling goes back to back faces, but the viewport stays at the map's size and has to be set
  // again for a camera.
  glCullFace(GL_BACK);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Collects the raw bytes of what shapes the map: the light's direction, the meshes with their
// versions, and the model matrices. Colours are left out because the map holds depth only.
std::vector<unsigned char> ScenePass::ShadowKey() const {
  std::vector<unsigned char> key;
  auto add = [&key](const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    key.insert(key.end(), c, c + n);
  };
  add(&light_.toLight, sizeof light_.toLight);
  for (const Batch& b : opaque_) {
    add(&b.mesh, sizeof b.mesh);
    add(&b.casts, sizeof b.casts);
    add(&b.mesh->version, sizeof b.mesh->version);
    add(&b.count, sizeof b.count);
    for (int i = b.first; i < b.first + b.count; ++i)
      add(instances_[static_cast<size_t>(i)].model, 16 * sizeof(float));
  }
  return key;
}

void ScenePass::DrawBatch(const Batch& b, bool shadowPass) {
  glBindVertexArray(b.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(Instance);
  // OpenGL ES 3.0 has no base instance for draws, so the attribute pointers themselves start at
  // the run's first instance. They are set again per draw, since runs of one mesh share its vertex
  // array.
  const size_t at = static_cast<size_t>(b.first) * sizeof(Instance);
  auto attrib = [&](GLuint loc, GLint size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(at + offset));
    glVertexAttribDivisor(loc, 1);
  };
  // A matrix attribute takes one location per column, and each column of four floats is 16 bytes.
  for (GLuint c = 0; c < 4; ++c) attrib(gl::kModel + c, 4, offsetof(Instance, model) + c * 16);
  if (!shadowPass) {
    for (GLuint c = 0; c < 3; ++c) attrib(gl::kNormalMat + c, 3, offsetof(Instance, normal) + c * 12);
    attrib(gl::kColor, 4, offsetof(Instance, color));
    attrib(gl::kUvTransform, 4, offsetof(Instance, uvTransform));
    attrib(gl::kEmission, 4, offsetof(Instance, emission));
  }
  glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
}

// State for one camera's Draw. It remembers what is bound and which programs have their uniforms,
// so DrawLit and UseProgram can skip repeated GL calls.
struct ScenePass::View {
  const Camera& cam;
  Mat4 vp;
  Vec3 eye, forward;
  const MeshPrograms::Program* current = nullptr;
  std::vector<const MeshPrograms::Program*> ready;  // given this camera's uniforms
  GLuint boundBase = 0, boundEmission = 0;
  int mirrored = -1;
};

namespace {

// Lines and particles: one call per texture, items in list order within it.
template <typename Items, typename TextureOf, typename Vertices>
void DrawFlatByTexture(const Items& items, TextureOf textureOf, Vertices vertices, const Mat4& vp,
                       GpuCache& gpu, RenderStats& stats) {
  using Item = std::decay_t<decltype(items[0])>;
  std::vector<FlatVertex> verts;
  std::vector<std::pair<GLuint, Item>> sorted;
  for (auto* item : items) sorted.push_back({gpu.TextureOf(textureOf(item)), item});
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Each pass takes one run of equal textures: with 5, 5, 7 the first draw covers items 0 and 1,
  // and i moves on to 2.
  for (size_t i = 0; i < sorted.size();) {
    verts.clear();
    size_t j = i;
    for (; j < sorted.size() && sorted[j].first == sorted[i].first; ++j) vertices(sorted[j].second, verts);
    gpu.DrawFlat(verts, sorted[i].first, vp, stats);
    i = j;
  }
}

}  // namespace

void ScenePass::Draw(const Camera& cam, const RenderLists& lists, const ParticleSystems* particles,
                     GpuCache& gpu, RenderStats& stats) {
  View v{cam, cam.projectionMatrix() * cam.viewMatrix(), cam.transform().position(),
         cam.transform().forward()};
  // Runs even without opaque batches, because it sets the depth test and binds the shadow map that
  // transparent meshes may sample too.
  DrawOpaque(v, stats);
  DrawLines(v, lists, gpu, stats);
  if (!transparent_.empty()) DrawTransparent(v, stats);
  glDepthMask(GL_FALSE);
  if (particles) DrawParticles(v, *particles, gpu, stats);
  glDepthMask(GL_TRUE);
}

const MeshPrograms::Program* ScenePass::UseProgram(View& v, const Batch& b) {
  using P = MeshPrograms;
  unsigned common = (shadowReady_ ? P::kShadowed : 0u) | (light_.rim > 0 ? P::kRim : 0u);
  unsigned features =
      (b.lit ? P::kLit : 0u) | (b.textured ? P::kTextured : 0u) | (b.emission ? P::kEmission : 0u) | common;
  const P::Program* p = programs_.Get(features);
  // Null means the variant failed to compile; DrawLit then leaves the batch out.
  if (!p || p == v.current) return p;
  glUseProgram(p->id);
  v.current = p;
  // Uniforms belong to the program object and outlast a switch away, so each program needs them
  // once per camera.
  if (std::find(v.ready.begin(), v.ready.end(), p) != v.ready.end()) return p;
  v.ready.push_back(p);
  Vec3 rimColor = light_.sky * light_.rim;
  // Uniforms that a variant lacks have location -1, which GL ignores without an error.
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &v.vp[0][0]);
  glUniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
  glUniform3fv(p->toLight, 1, &light_.toLight.x);
  glUniform3fv(p->lightColor, 1, &light_.color.x);
  glUniform3fv(p->sky, 1, &light_.sky.x);
  glUniform3fv(p->ground, 1, &light_.ground.x);
  glUniform3fv(p->eye, 1, &v.eye.x);
  glUniform1f(p->shadowStrength, light_.shadowStrength);
  glUniform3fv(p->rimColor, 1, &rimColor.x);
  return p;
}

void ScenePass::DrawLit(View& v, const Batch& b, RenderStats& stats) {
  if (!UseProgram(v, b)) return;
  if (b.textured && b.base != v.boundBase) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, v.boundBase = b.base);
  }
  if (b.emission && b.emissionMap != v.boundEmission) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, v.boundEmission = b.emissionMap);
  }
  if (v.mirrored != b.mirrored) glFrontFace((v.mirrored = b.mirrored) ? GL_CW : GL_CCW);
  DrawBatch(b, false);
  ++stats.drawCalls;
}

void ScenePass::DrawOpaque(View& v, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // Nearest runs first, so that hidden pixels behind them are skipped by the depth test
  // instead of being shaded and then covered (the board's floor hides its tray).
  std::vector<std::pair<float, const Batch*>> order;
  order.reserve(opaque_.size());
  for (const Batch& b : opaque_) {
    float nearest = 1e30f;
    for (int i = b.first; i < b.first + b.count; ++i) {
      const float* m = instances_[static_cast<size_t>(i)].model;
      // Depth along the view of the instance's origin, held in elements 12 to 14 of the
      // column-major matrix; origins 4 and 9 ahead give the run 4.
      nearest = std::min(nearest, glm::dot(Vec3(m[12], m[13], m[14]) - v.eye, v.forward));
    }
    order.push_back({nearest, &b});
  }
  // Stable, so runs at equal depth keep their build order, in which first materials precede later
  // ones.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [d, b] : order) DrawLit(v, *b, stats);
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
}

// Opaque unless their colour says otherwise.
void ScenePass::DrawLines(const View& v, const RenderLists& lists, GpuCache& gpu, RenderStats& stats) {
  glDisable(GL_CULL_FACE);
  // DrawTransparent and DrawParticles set no blending of their own and rely on this.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawFlatByTexture(
      lists.lines.items(), [](LineRenderer* l) { return l->material().mainTexture.asset; },
      [&](LineRenderer* l, std::vector<FlatVertex>& verts) {
        LineVertices(*l, v.eye, v.cam.orthographic, v.forward, verts);
      },
      v.vp, gpu, stats);
}

// Far to near, without writing depth.
void ScenePass::DrawTransparent(View& v, RenderStats& stats) {
  // Sorts indices, not batches, so that transparent_ and its centres stay matched for the next
  // camera. Ties keep list order, which leaves a renderer's materials in their places.
  std::vector<size_t> order(transparent_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return glm::dot(transparentCentres_[a] - v.eye, v.forward) >
           glm::dot(transparentCentres_[b] - v.eye, v.forward);
  });
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  v.current = nullptr;  // the lines used their own program and texture unit 0
  v.boundBase = 0;
  for (size_t i : order) DrawLit(v, transparent_[i], stats);
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  // Leaves culling as the lines left it, so particles are drawn the same whether or not this ran.
  glDisable(GL_CULL_FACE);
}

// Those drawn with the interface are left to it.
void ScenePass::DrawParticles(const View& v, const ParticleSystems& particles, GpuCache& gpu,
                              RenderStats& stats) {
  std::vector<ParticleSystem*> world;
  for (ParticleSystem* ps : particles.live())
    if (!ps->drawnWithUi()) {
      world.push_back(ps);
      // Counted after the filter, so particles drawn with the interface are not in this figure.
      stats.particles += ps->particleCount();
    }
  Vec3 right = v.cam.transform().right(), up = v.cam.transform().up();
  DrawFlatByTexture(
      world,
      [](ParticleSystem* ps) {
        return ps->material().mainTexture.asset ? ps->material().mainTexture.asset : Texture::SoftDot();
      },
      [&](ParticleSystem* ps, std::vector<FlatVertex>& verts) { ParticleVertices(*ps, right, up, verts); },
      v.vp, gpu, stats);
}

}  // namespace ampere
