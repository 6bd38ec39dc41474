/*
 * Keeps GL buffers and textures for meshes and images, keyed by asset id, and streams loose
 * triangles through one shared vertex buffer. Upload and TextureOf return the existing copy while
 * its version matches the asset's, and otherwise refill it under the same GL names. Each entry
 * holds only a weak reference, so caching does not keep an asset alive; Collect later frees
 * entries whose asset is gone. Init must run before DrawFlat, which relies on the program, uniform
 * locations and vertex layout stored there.
 */
#include "engine/render/gpu_cache.h"

#include <algorithm>

#include "engine/render/gl_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace ampere {

// Deleting GL names needs the context current, so the cache has to go before its context does. The
// flat program is not deleted here: the cache only borrows it.
GpuCache::~GpuCache() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
  if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
  if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
}

void GpuCache::Init(GLuint flatProgram) {
  flatProgram_ = flatProgram;
  flatMvp_ = glGetUniformLocation(flatProgram, "uMvp");
  flatTex_ = glGetUniformLocation(flatProgram, "uTex");
  glGenVertexArrays(1, &flatVao_);
  glGenBuffers(1, &flatVbo_);
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glEnableVertexAttribArray(0);
  // The offsets follow FlatVertex: a 12-byte position, then an 8-byte uv, so the colour starts at
  // 20. Changing the struct means changing these and the locations in kFlatVs.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(20));
  glBindVertexArray(0);
}

// The returned reference points into the map: other uploads leave it valid, but Collect may erase
// the entry once the mesh is gone.
GpuCache::GpuMesh& GpuCache::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh->id()];
  if (g.vao && g.version == mesh->version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.owner = mesh;
  g.version = mesh->version();
  g.boundsMin = mesh->boundsMin();
  g.boundsMax = mesh->boundsMax();
  size_t n = mesh->vertices.size();
  std::vector<float> data;
  data.reserve(n * 8);
  for (size_t i = 0; i < n; ++i) {
    Vec3 p = mesh->vertices[i];
    // Short normal or uv arrays are padded with an up normal and a zero uv, so every vertex still
    // fills its eight floats.
    Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
    Vec2 t = i < mesh->uv.size() ? mesh->uv[i] : Vec2(0);
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so that array must be bound first, and
  // unbound before another index buffer is bound.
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

GLuint GpuCache::TextureOf(const std::shared_ptr<Texture>& tex) {
  const std::shared_ptr<Texture>& t = tex ? tex : Texture::White();
  GpuTexture& g = textures_[t->id()];
  if (g.tex && g.version == t->version()) return g.tex;
  if (!g.tex) glGenTextures(1, &g.tex);
  g.owner = t;
  g.version = t->version();
  // A refresh leaves this texture bound on whichever unit is active, while a cache hit binds
  // nothing; callers bind the returned name themselves.
  glBindTexture(GL_TEXTURE_2D, g.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->pixels().data());
  // A power of two shares no bit with the number below it: 256 & 255 is 0, but 300 & 299 is 296.
  // Other sizes get no mipmaps, so their filter must not ask for them, or the texture would be
  // incomplete.
  bool pow2 = (t->width() & (t->width() - 1)) == 0 && (t->height() & (t->height() - 1)) == 0;
  if (t->linearFilter && pow2) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t->linearFilter ? (pow2 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linearFilter ? GL_LINEAR : GL_NEAREST);
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.tex;
}

void GpuCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuCache::DrawFlat(const std::vector<FlatVertex>& verts, GLuint tex, const Mat4& mvp,
                        RenderStats& stats) {
  if (verts.empty()) return;
  glUseProgram(flatProgram_);
  glUniformMatrix4fv(flatMvp_, 1, GL_FALSE, &mvp[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glUniform1i(flatTex_, 0);
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  size_t bytes = verts.size() * sizeof(FlatVertex);
  // The buffer at least doubles when it grows, so slowly rising sizes do not reallocate each time:
  // with 36-byte vertices, going from 100 to 101 raises 3600 bytes to 7200, not 3636.
  if (bytes > flatCapacity_) {
    flatCapacity_ = std::max(bytes, flatCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  glBindVertexArray(0);
  ++stats.drawCalls;
}

}  // namespace ampere
