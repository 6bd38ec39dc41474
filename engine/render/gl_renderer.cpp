#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace ampere {

namespace {

const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uBase;
uniform sampler2D uEmission;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmissionColor;
uniform float uLit;
uniform float uUseEmission;
out vec4 oColor;
void main() {
  vec4 base = uColor * texture(uBase, vUv);
  vec3 rgb = base.rgb;
  if (uLit > 0.5) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    // A little light from below-behind so unlit sides keep their shape.
    float fill = 0.25 * max(dot(n, -uToLight), 0.0);
    rgb = base.rgb * (uAmbient + uLightColor * diffuse + uAmbient * fill);
  }
  if (uUseEmission > 0.5) rgb += uEmissionColor * texture(uEmission, vUv).rgb;
  oColor = vec4(rgb, base.a);
}
)";

const char* kFlatVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kFlatFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

struct FlatVertex {
  Vec3 pos;
  Vec2 uv;
  Vec4 color;
};

GLuint Compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shaders do not link: ") + log;
    return 0;
  }
  return p;
}

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProgram = 0, flatProgram = 0;
  GLint uMvp = -1, uNormalMat = -1, uUvST = -1, uBase = -1, uEmission = -1, uColor = -1, uToLight = -1,
        uLightColor = -1, uAmbient = -1, uEmissionColor = -1, uLit = -1, uUseEmission = -1;
  GLint fMvp = -1, fTex = -1;
  GLuint flatVao = 0, flatVbo = 0;
  size_t flatCapacity = 0;

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
  };
  struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    std::weak_ptr<Texture> owner;
  };
  std::map<uint64_t, GpuMesh> meshes;
  std::map<uint64_t, GpuTexture> textures;
  long long frame = 0;

  ~Impl() {
    for (auto& [id, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
    if (flatVao) glDeleteVertexArrays(1, &flatVao);
    if (flatVbo) glDeleteBuffers(1, &flatVbo);
    if (meshProgram) glDeleteProgram(meshProgram);
    if (flatProgram) glDeleteProgram(flatProgram);
  }

  GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh->id()];
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    size_t n = mesh->vertices.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
      Vec3 p = mesh->vertices[i];
      Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
      Vec2 t = i < mesh->uv.size() ? mesh->uv[i] : Vec2(0);
      data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh->indices.size());
    return g;
  }

  GLuint TextureOf(const std::shared_ptr<Texture>& tex) {
    const std::shared_ptr<Texture>& t = tex ? tex : Texture::White();
    GpuTexture& g = textures[t->id()];
    if (g.tex && g.version == t->version()) return g.tex;
    if (!g.tex) glGenTextures(1, &g.tex);
    g.owner = t;
    g.version = t->version();
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    bool pow2 = (t->width() & (t->width() - 1)) == 0 && (t->height() & (t->height() - 1)) == 0;
    if (t->linearFilter && pow2) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t->linearFilter ? (pow2 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linearFilter ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.tex;
  }

  // Drops GPU copies of meshes and textures nobody holds any more.
  void Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.tex);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void DrawFlat(const std::vector<FlatVertex>& verts, GLuint tex, const Mat4& mvp, RenderStats& stats) {
    if (verts.empty()) return;
    glUseProgram(flatProgram);
    glUniformMatrix4fv(fMvp, 1, GL_FALSE, &mvp[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(fTex, 0);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    size_t bytes = verts.size() * sizeof(FlatVertex);
    if (bytes > flatCapacity) {
      flatCapacity = std::max(bytes, flatCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
    ++stats.drawCalls;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string* error) {
  Impl& r = *impl_;
  r.meshProgram = Link(kMeshVs, kMeshFs, error);
  if (!r.meshProgram) return false;
  r.flatProgram = Link(kFlatVs, kFlatFs, error);
  if (!r.flatProgram) return false;
  GLuint p = r.meshProgram;
  r.uMvp = glGetUniformLocation(p, "uMvp");
  r.uNormalMat = glGetUniformLocation(p, "uNormalMat");
  r.uUvST = glGetUniformLocation(p, "uUvST");
  r.uBase = glGetUniformLocation(p, "uBase");
  r.uEmission = glGetUniformLocation(p, "uEmission");
  r.uColor = glGetUniformLocation(p, "uColor");
  r.uToLight = glGetUniformLocation(p, "uToLight");
  r.uLightColor = glGetUniformLocation(p, "uLightColor");
  r.uAmbient = glGetUniformLocation(p, "uAmbient");
  r.uEmissionColor = glGetUniformLocation(p, "uEmissionColor");
  r.uLit = glGetUniformLocation(p, "uLit");
  r.uUseEmission = glGetUniformLocation(p, "uUseEmission");
  r.fMvp = glGetUniformLocation(r.flatProgram, "uMvp");
  r.fTex = glGetUniformLocation(r.flatProgram, "uTex");
  glGenVertexArrays(1, &r.flatVao);
  glGenBuffers(1, &r.flatVbo);
  glBindVertexArray(r.flatVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.flatVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(20));
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR && error) *error = "GL error while setting up the renderer";
  return true;
}

namespace {

// Camera-facing quads of a line's segments, joined at their points.
void LineVertices(const LineRenderer& line, Vec3 eye, bool ortho, Vec3 viewForward,
                  std::vector<FlatVertex>& out) {
  int n = line.positionCount();
  if (n < 2) return;
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) pts.push_back(line.WorldPoint(i));
  if (line.loop) pts.push_back(pts.front());
  size_t m = pts.size();
  Color base = line.material().color;
  std::vector<Vec3> side(m);
  for (size_t i = 0; i < m; ++i) {
    Vec3 dir = i + 1 < m ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    if (i > 0 && i + 1 < m) dir = glm::normalize(pts[i] - pts[i - 1]) + glm::normalize(pts[i + 1] - pts[i]);
    Vec3 toEye = ortho ? -viewForward : eye - pts[i];
    Vec3 s = glm::cross(dir, toEye);
    side[i] = glm::length(s) > 1e-6f ? glm::normalize(s) : Vec3(0, 1, 0);
  }
  for (size_t i = 0; i + 1 < m; ++i) {
    float t0 = static_cast<float>(i) / (m - 1), t1 = static_cast<float>(i + 1) / (m - 1);
    float w0 = math::Lerp(line.startWidth, line.endWidth, t0) * 0.5f;
    float w1 = math::Lerp(line.startWidth, line.endWidth, t1) * 0.5f;
    Vec4 c0 = ToVec4(Mul(base, Color::Lerp(line.startColor, line.endColor, t0)));
    Vec4 c1 = ToVec4(Mul(base, Color::Lerp(line.startColor, line.endColor, t1)));
    FlatVertex a{pts[i] - side[i] * w0, {0, 0}, c0}, b{pts[i] + side[i] * w0, {0, 1}, c0};
    FlatVertex c{pts[i + 1] + side[i + 1] * w1, {1, 1}, c1}, d{pts[i + 1] - side[i + 1] * w1, {1, 0}, c1};
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

void ParticleVertices(const ParticleSystem& ps, Vec3 right, Vec3 up, std::vector<FlatVertex>& out) {
  bool local = ps.simulationSpace == SimulationSpace::Local;
  const Mat4& m = ps.transform().localToWorld();
  Color tint = ps.material().color;
  for (const Particle& p : ps.particles()) {
    Vec3 c = local ? Vec3(m * Vec4(p.position, 1)) : p.position;
    float h = ps.CurrentSize(p) * 0.5f;
    Vec4 col = ToVec4(Mul(tint, ps.CurrentColor(p)));
    Vec3 r = right * h, u = up * h;
    FlatVertex a{c - r - u, {0, 0}, col}, b{c + r - u, {1, 0}, col}, d{c + r + u, {1, 1}, col},
        e{c - r + u, {0, 1}, col};
    out.insert(out.end(), {a, b, d, a, d, e});
  }
}

// Cameras drawn over the interface, each inside its own rectangle of the screen.
template <class Draw>
void DrawOverUi(const std::vector<Camera*>& cameras, int width, int height, Draw& draw) {
  for (Camera* cam : cameras) {
    if (!cam->overUi || cam->screenRect.z <= 0 || cam->screenRect.w <= 0) continue;
    auto x = static_cast<GLint>(cam->screenRect.x), y = static_cast<GLint>(cam->screenRect.y);
    auto w = static_cast<GLsizei>(cam->screenRect.z), h = static_cast<GLsizei>(cam->screenRect.w);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    draw(cam);
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, width, height);
}

}  // namespace

void GlRenderer::Render(World& world, int width, int height) {
  Impl& r = *impl_;
  stats_ = {};
  if (++r.frame % 300 == 0) r.Collect();
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.08f, 0.08f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> cameras;
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // The main light: the first live directional light.
  Vec3 toLight = glm::normalize(Vec3(0.3f, 1, -0.5f));
  Vec3 lightColor(0.8f);
  Vec3 ambient(0.42f, 0.44f, 0.5f);
  for (Light* l : world.FindObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
    toLight = -l->transform().forward();
    lightColor = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    ambient = Vec3(l->ambientColor.r, l->ambientColor.g, l->ambientColor.b);
    break;
  }

  std::vector<MeshRenderer*> meshes;
  for (MeshRenderer* m : world.FindObjectsOfType<MeshRenderer>())
    if (m->isActiveAndEnabled() && m->mesh()) meshes.push_back(m);
  std::vector<LineRenderer*> lines;
  for (LineRenderer* l : world.FindObjectsOfType<LineRenderer>())
    if (l->isActiveAndEnabled()) lines.push_back(l);
  std::vector<ParticleSystem*> particles;
  for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
    if (p->isActiveAndEnabled() && !p->drawnWithUi()) particles.push_back(p);

  auto drawCamera = [&](Camera* cam) {
    if (cam->clearFlags == CameraClear::SolidColor) {
      const Color& bg = cam->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam->clearFlags == CameraClear::Depth) {
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    Mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), vp = proj * view;
    Vec3 eye = cam->transform().position();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    glUseProgram(r.meshProgram);
    glUniform3fv(r.uToLight, 1, &toLight.x);
    glUniform3fv(r.uLightColor, 1, &lightColor.x);
    glUniform3fv(r.uAmbient, 1, &ambient.x);
    glUniform1i(r.uBase, 0);
    glUniform1i(r.uEmission, 1);
    auto drawMesh = [&](MeshRenderer* mr) {
      const Material& mat = mr->material();
      auto& g = r.Upload(mr->mesh());
      const Mat4& model = mr->transform().localToWorld();
      Mat4 mvp = vp * model;
      glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
      glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CW : GL_CCW);
      glUniformMatrix4fv(r.uMvp, 1, GL_FALSE, &mvp[0][0]);
      glUniformMatrix3fv(r.uNormalMat, 1, GL_FALSE, &normalMat[0][0]);
      glUniform4f(r.uUvST, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                  mat.mainTextureOffset.y);
      glUniform4f(r.uColor, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
      glUniform1f(r.uLit, mat.lit ? 1.0f : 0.0f);
      bool emission = mat.emissionEnabled();
      glUniform1f(r.uUseEmission, emission ? 1.0f : 0.0f);
      glUniform3f(r.uEmissionColor, mat.emissionColor.r, mat.emissionColor.g, mat.emissionColor.b);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, r.TextureOf(mat.mainTexture.asset));
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, r.TextureOf(emission ? mat.emissionMap.asset : nullptr));
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      ++stats_.meshes;
    };
    std::vector<std::pair<float, MeshRenderer*>> transparent;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (MeshRenderer* mr : meshes) {
      if (mr->material().transparent || mr->material().color.a < 1) {
        transparent.push_back({glm::dot(mr->transform().position() - eye, cam->transform().forward()), mr});
        continue;
      }
      drawMesh(mr);
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);

    // Lines, opaque unless their colour says otherwise.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (LineRenderer* l : lines) {
      std::vector<FlatVertex> v;
      LineVertices(*l, eye, cam->orthographic, cam->transform().forward(), v);
      r.DrawFlat(v, r.TextureOf(l->material().mainTexture.asset), vp, stats_);
    }

    // Transparent meshes far to near, then particles, without writing depth.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(r.meshProgram);
    for (auto& [d, mr] : transparent) drawMesh(mr);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    Vec3 right = cam->transform().right(), up = cam->transform().up();
    for (ParticleSystem* ps : particles) {
      std::vector<FlatVertex> v;
      ParticleVertices(*ps, right, up, v);
      stats_.particles += ps->particleCount();
      auto tex = ps->material().mainTexture.asset ? ps->material().mainTexture.asset : Texture::SoftDot();
      r.DrawFlat(v, r.TextureOf(tex), vp, stats_);
    }
    glDepthMask(GL_TRUE);
  };
  for (Camera* cam : cameras)
    if (!cam->overUi) drawCamera(cam);

  // The interface: screen pixels, bottom-left origin, drawn in order over everything (laid
  // out in the world's Layout phase).
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
  std::vector<FlatVertex> batch;
  GLuint batchTex = 0;
  bool batchClipped = false;
  Rect batchClip;
  auto flush = [&] {
    if (batch.empty()) return;
    if (batchClipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(batchClip.x)), static_cast<GLint>(std::floor(batchClip.y)),
                static_cast<GLsizei>(std::ceil(batchClip.width)),
                static_cast<GLsizei>(std::ceil(batchClip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    r.DrawFlat(batch, batchTex, screen, stats_);
    batch.clear();
  };
  auto use = [&](GLuint tex, const UiDrawItem& item) {
    if (tex != batchTex || item.clipped != batchClipped || (item.clipped && !(item.clip == batchClip))) {
      flush();
      batchTex = tex;
      batchClipped = item.clipped;
      batchClip = item.clip;
    }
  };
  for (const UiDrawItem& item : CollectUi(world)) {
    ++stats_.uiItems;
    if (auto* img = dynamic_cast<Image*>(item.component)) {
      Color c = img->color;
      if (auto* sel = img->object().GetComponent<Selectable>(); sel && sel->graphic() == img)
        c = Mul(c, sel->tint());
      if (c.a <= 0) continue;
      use(r.TextureOf(img->sprite.asset), item);
      RectTransform* rt = img->rectTransform();
      Rect rect = rt ? rt->rect() : Rect{-50, -50, 100, 100};
      if (img->preserveAspect && img->sprite && img->sprite->height() > 0) {
        float aspect = static_cast<float>(img->sprite->width()) / static_cast<float>(img->sprite->height());
        float w = std::min(rect.width, rect.height * aspect), h = w / aspect;
        rect = {rect.center().x - w * 0.5f, rect.center().y - h * 0.5f, w, h};
      }
      const Mat4& m = img->transform().localToWorld();
      Vec4 col = ToVec4(c);
      for (Vec2 t : img->FilledTriangles()) {
        Vec2 local(rect.x + t.x * rect.width, rect.y + t.y * rect.height);
        batch.push_back({Vec3(m * Vec4(local, 0, 1)), t, col});
      }
    } else if (auto* text = dynamic_cast<Text*>(item.component)) {
      if (text->color.a * item.alpha <= 0 || text->text.empty()) continue;
      const Font& font = text->fontOrDefault();
      if (!font.atlas) continue;
      use(r.TextureOf(font.atlas), item);
      const Mat4& m = text->transform().localToWorld();
      Vec4 col = ToVec4(text->color);
      col.a *= item.alpha;
      for (const GlyphQuad& q : text->LayoutQuads()) {
        Vec3 a(m * Vec4(q.min, 0, 1)), b(m * Vec4(q.max.x, q.min.y, 0, 1)), c(m * Vec4(q.max, 0, 1)),
            d(m * Vec4(q.min.x, q.max.y, 0, 1));
        FlatVertex va{a, q.uvMin, col}, vb{b, {q.uvMax.x, q.uvMin.y}, col}, vc{c, q.uvMax, col},
            vd{d, {q.uvMin.x, q.uvMax.y}, col};
        batch.insert(batch.end(), {va, vb, vc, va, vc, vd});
      }
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(item.component)) {
      auto tex = ps->material().mainTexture.asset ? ps->material().mainTexture.asset : Texture::SoftDot();
      use(r.TextureOf(tex), item);
      // Sizes are in the canvas' reference units.
      float s = item.canvas ? item.canvas->rootCanvas()->scaleFactor() : 1.0f;
      stats_.particles += ps->particleCount();
      ParticleVertices(*ps, Vec3(s, 0, 0), Vec3(0, s, 0), batch);
    }
  }
  flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  DrawOverUi(cameras, width, height, drawCamera);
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
