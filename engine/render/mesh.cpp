/*
 * Builds triangle meshes, either from formulas for basic shapes or from OBJ text. The shape
 * builders append vertices, normals, uvs and indices in step, mostly through AddQuad, AddGrid and
 * AddDisc, without caring about winding. OrientTriangles then turns each triangle to agree with
 * its normals, so it must run after the normals are final. LoadAsset reads lines with ObjLine,
 * merges equal corners into one vertex and ends with the same step. Primitive keeps one shared
 * mesh per name.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/serialize/asset_file.h"

namespace ampere {

Mesh::Mesh() {
  // Ids start at 1, and the atomic counter keeps them distinct when meshes are made on several
  // threads.
  static std::atomic<uint64_t> next{1};
  id_ = next++;
}

// Compares each triangle's geometric normal with the sum of its corner normals. For (0,0,0),
// (1,0,0), (0,0,1) with normals up, the cross product is (0,-1,0), the dot product is negative and
// the order stays; with the last two corners exchanged it is positive and they are swapped back. A
// zero dot product leaves the triangle alone, and a mesh without one normal per vertex is not
// touched at all.
void Mesh::OrientTriangles() {
  if (normals.size() != vertices.size()) return;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    Vec3 n = normals[a] + normals[b] + normals[c];
    Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // Front faces wind clockwise seen from outside in this left-handed world.
    if (glm::dot(face, n) > 0) std::swap(indices[i + 1], indices[i + 2]);
  }
  MarkChanged();
}

// Scans all vertices on each call; an empty mesh gives the origin for both bounds.
Vec3 Mesh::boundsMin() const {
  Vec3 m(0);
  if (vertices.empty()) return m;
  m = vertices[0];
  for (auto& v : vertices) m = glm::min(m, v);
  return m;
}
Vec3 Mesh::boundsMax() const {
  Vec3 m(0);
  if (vertices.empty()) return m;
  m = vertices[0];
  for (auto& v : vertices) m = glm::max(m, v);
  return m;
}

namespace {

// c is the centre, while u and v reach from it to the middle of two edges, so the sides are twice
// their length. The quad gets four vertices of its own, which keeps its normal from being shared
// with neighbouring faces.
void AddQuad(Mesh& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
  Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(corners[i]);
    m.normals.push_back(n);
    m.uv.push_back(uvs[i]);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A grid of (cols+1) x (rows+1) vertices given by a function of (s, t) in [0,1]^2.
template <class F>
void AddGrid(Mesh& m, int cols, int rows, F point) {
  // Indices count from the vertices already present, so several parts can be appended to one mesh.
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      // cols and rows must be at least 1. On closed shapes the column at s = 1 repeats the
      // positions of s = 0, because the uv there has to be 1 instead of 0.
      float s = static_cast<float>(c) / cols, t = static_cast<float>(r) / rows;
      auto [p, n] = point(s, t);
      m.vertices.push_back(p);
      m.normals.push_back(n);
      m.uv.push_back({s, t});
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // With 2 columns a row has 3 vertices, so from base 0 the cell r = 0, c = 1 has corners 1,
      // 2, 4 and 5 and gives triangles 1-2-5 and 1-5-4.
      uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
      for (uint32_t i : {i0, i1, i3, i0, i3, i2}) m.indices.push_back(i);
    }
}

// A fan round the centre. The rim always lies in the xz plane; n only sets the normals. The rim
// has slices + 1 vertices, the last repeating the first, so with 4 slices the final triangle uses
// base, base + 4 and base + 5 without wrapping.
void AddDisc(Mesh& m, Vec3 centre, float radius, Vec3 n, int slices) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back(centre);
  m.normals.push_back(n);
  m.uv.push_back({0.5f, 0.5f});
  for (int i = 0; i <= slices; ++i) {
    float a = 2 * math::kPi * i / slices;
    m.vertices.push_back(centre + Vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
    m.normals.push_back(n);
    m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < slices; ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + 1 + i);
    m.indices.push_back(base + 2 + i);
  }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->OrientTriangles();
  return m;
}

}  // namespace

// Six separate quads give 24 vertices, so every edge stays hard.
std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  AddQuad(*m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
  AddQuad(*m, {-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
  AddQuad(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
  AddQuad(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
  AddQuad(*m, {0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  AddQuad(*m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  return Finish(m, "box");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(Vec3 size, float radius, int segments) {
  // A sphere grid whose columns repeat at every quarter turn and whose rows repeat at the
  // equator, each copy pushed out to its own side of the inner box: the cells within a quarter
  // are the corners, the cells between copies are the rounded edges and the four side faces,
  // and the top and bottom are a quad each. Flat faces stay two triangles: long slivers across
  // them would cost software GL a shaded block of pixels every few pixels along them.
  auto m = std::make_shared<Mesh>();
  // The inner box is what remains after taking the radius off each side: size 1 and radius 0.1
  // give half-extents of 0.4. With a radius over half the size it is clamped to 0, and the shape
  // then extends by the radius, beyond the given size.
  Vec3 inner = glm::max(size * 0.5f - Vec3(radius), Vec3(0));
  const int seg = std::max(1, segments), cols = 4 * (seg + 1) + 1, rows = 2 * (seg + 1);
  const float quarter = math::kPi / 2;
  auto base = static_cast<uint32_t>(m->vertices.size());
  for (int r = 0; r < rows; ++r) {
    int hemi = r / (seg + 1);
    // With seg = 2 the six rows lie at 0, 0.5, 1, 1, 1.5 and 2 quarters: rows 2 and 3 share the
    // equator but belong to different halves, and the gap between them becomes the side.
    float theta = (static_cast<float>(hemi) + static_cast<float>(r % (seg + 1)) / seg) * quarter;
    for (int c = 0; c < cols; ++c) {
      // The last column wraps to quarter 0 so that it meets the first one in space, while its phi
      // stays a full turn to give u = 1.
      int q = (c / (seg + 1)) % 4;
      float phi = c == cols - 1 ? 4 * quarter
                                : (static_cast<float>(q) + static_cast<float>(c % (seg + 1)) / seg) * quarter;
      Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
      Vec3 core(q == 0 || q == 3 ? inner.x : -inner.x, hemi ? inner.y : -inner.y, q < 2 ? inner.z : -inner.z);
      m->vertices.push_back(core + n * radius);
      m->normals.push_back(n);
      m->uv.push_back({phi / (4 * quarter), theta / (2 * quarter)});
    }
  }
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      uint32_t i0 = base + r * cols + c, i1 = i0 + 1, i2 = i0 + cols, i3 = i2 + 1;
      for (uint32_t i : {i0, i1, i3, i0, i3, i2}) m->indices.push_back(i);
    }
  // The pole rows shrink to the four corners of the inner box, leaving a rectangle of just this
  // size open at the top and bottom.
  AddQuad(*m, {0, inner.y + radius, 0}, {inner.x, 0, 0}, {0, 0, inner.z}, {0, 1, 0});
  AddQuad(*m, {0, -inner.y - radius, 0}, {inner.x, 0, 0}, {0, 0, -inner.z}, {0, -1, 0});
  return Finish(m, "roundedbox");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int slices, int stacks) {
  auto m = std::make_shared<Mesh>();
  AddGrid(*m, slices, stacks, [&](float s, float t) {
    // theta runs from the bottom pole at t = 0 to the top pole at t = 1. On a unit sphere the
    // position is also the normal, so n serves as both.
    float phi = s * 2 * math::kPi, theta = t * math::kPi;
    Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
    return std::pair{n * radius, n};
  });
  return Finish(m, "sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int slices) {
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  AddGrid(*m, slices, 1, [&](float s, float t) {
    float a = s * 2 * math::kPi;
    Vec3 n(std::cos(a), 0, std::sin(a));
    return std::pair{Vec3(n.x * radius, -h + t * height, n.z * radius), n};
  });
  // The caps bring their own rim vertices, with vertical normals, so the edge to the side stays
  // sharp.
  AddDisc(*m, {0, h, 0}, radius, {0, 1, 0}, slices);
  AddDisc(*m, {0, -h, 0}, radius, {0, -1, 0}, slices);
  return Finish(m, "cylinder");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int slices, int stacks) {
  auto m = std::make_shared<Mesh>();
  // height includes both caps: height 2 and radius 0.5 put the cap centres at -0.5 and 0.5 and the
  // tips at -1 and 1. A height below twice the radius gives a plain sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  int rows = 2 * stacks + 1;
  AddGrid(*m, slices, rows, [&](float s, float t) {
    float phi = s * 2 * math::kPi;
    // Rounding recovers the row number, since t * rows may fall just under a whole number. With
    // stacks = 2, rows 2 and 3 both have theta at a quarter turn but sit at -half and half.
    int row = static_cast<int>(std::lround(t * rows));
    // Rows 0..stacks: lower cap; stacks+1..rows: upper cap (the step between is the side).
    float theta = row <= stacks
                      ? (static_cast<float>(row) / stacks) * math::kPi * 0.5f
                      : math::kPi * 0.5f + (static_cast<float>(row - stacks - 1) / stacks) * math::kPi * 0.5f;
    Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
    float y = row <= stacks ? -half : half;
    return std::pair{n * radius + Vec3(0, y, 0), n};
  });
  return Finish(m, "capsule");
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  int n = std::max(1, subdivisions);
  AddGrid(*m, n, n, [&](float s, float t) {
    return std::pair{Vec3((s - 0.5f) * size.x, 0, (t - 0.5f) * size.y), Vec3(0, 1, 0)};
  });
  return Finish(m, "plane");
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  AddQuad(*m, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
  return Finish(m, "quad");
}

std::shared_ptr<Mesh> Mesh::Tube(const std::vector<Vec3>& path, float radius, int sides) {
  auto m = std::make_shared<Mesh>();
  m->name = "tube";
  // Too short a path gives an empty mesh, not null.
  if (path.size() < 2) return m;
  int rings = static_cast<int>(path.size());
  // Frames carried along the path so the tube does not twist.
  // Coincident points have no direction: keep the last one (never normalise a zero vector).
  auto unit = [](Vec3 v, Vec3 fallback) { return glm::length(v) > 1e-6f ? glm::normalize(v) : fallback; };
  Vec3 tangent{0, 0, 1};
  // The starting direction comes from the first point that differs from path[0]; if none does, +z
  // stays.
  for (size_t i = 1; i < path.size(); ++i)
    if (glm::length(path[i] - path[0]) > 1e-6f) {
      tangent = glm::normalize(path[i] - path[0]);
      break;
    }
  // The helper axis must not be nearly parallel to the tangent, or the cross product would come
  // close to zero; a steep tangent therefore uses x instead of y.
  Vec3 normal = std::abs(tangent.y) < 0.99f ? glm::normalize(glm::cross(tangent, Vec3(0, 1, 0)))
                                            : glm::normalize(glm::cross(tangent, Vec3(1, 0, 0)));
  std::vector<Vec3> normalsAt(rings), binormalsAt(rings);
  for (int i = 0; i < rings; ++i) {
    Vec3 next = i + 1 < rings ? path[i + 1] - path[i] : path[i] - path[i - 1];
    Vec3 prev = i > 0 ? path[i] - path[i - 1] : next;
    // Adding both neighbouring segments points the ring between them. Where the path turns
    // straight back they can cancel, and the previous tangent is kept.
    Vec3 t = unit(next + prev, tangent);
    tangent = t;
    // Takes the part along the new tangent out of the previous normal: (1,0,0) with tangent
    // (0.6,0.8,0) leaves (0.64,-0.48,0), which normalises to (0.8,-0.6,0). Rings must be handled
    // in path order because each starts from the one before.
    normal = unit(normal - t * glm::dot(normal, t), normal);
    normalsAt[i] = normal;
    binormalsAt[i] = glm::cross(t, normal);
  }
  // One grid row per path point; no discs are added, so the ends stay open.
  AddGrid(*m, sides, rings - 1, [&](float s, float t) {
    int i = static_cast<int>(std::lround(t * (rings - 1)));
    float a = s * 2 * math::kPi;
    Vec3 n = normalsAt[i] * std::cos(a) + binormalsAt[i] * std::sin(a);
    return std::pair{path[i] + n * radius, n};
  });
  return Finish(m, "tube");
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  // Callers get the same mesh for the same name, so editing it affects them all. The transparent
  // comparison allows lookup by string_view without building a string.
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "box" || name == "cube")
    m = Box();
  else if (name == "sphere")
    m = Sphere();
  else if (name == "cylinder")
    m = Cylinder();
  else if (name == "capsule")
    m = Capsule();
  else if (name == "plane")
    m = Plane();
  else if (name == "quad")
    m = Quad();
  else if (name == "roundedbox")
    m = RoundedBox();
  else if (name == "tube")
    m = Tube({{0, -1, 0}, {0, 1, 0}}, 0.5f);
  // An unknown name returns null and is not cached.
  if (m) cache.emplace(std::string(name), m);
  return m;
}

namespace {

// OBJ text is read straight from the file's bytes: a stream and sscanf per number cost more than
// everything else in opening a level.
struct ObjLine {
  // The cursor moves through [at, end) of text owned by the caller, which must outlive the words
  // returned. Nothing terminates the line, so every read checks end.
  const char* at;
  const char* end;

  // Counting the carriage return as space lets files with CRLF line ends read the same.
  static bool Space(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  void SkipSpace() {
    while (at < end && Space(*at)) ++at;
  }
  // Returns an empty view at the end of the line, which is what stops the face loop.
  std::string_view Word() {
    SkipSpace();
    const char* from = at;
    while (at < end && !Space(*at)) ++at;
    return {from, static_cast<size_t>(at - from)};
  }
  // A missing or unreadable number reads as 0 and ends the line's numbers.
  float Float() {
    SkipSpace();
    // from_chars does not accept a leading plus sign.
    if (at < end && *at == '+') ++at;
    float v = 0;
    const char* p = ParseFloat(at, end, v);
    if (!p) {
      at = end;
      return 0;
    }
    at = p;
    return v;
  }
  // from_chars where the library reads floats with it; the web's libc++ does not, and reads a
  // copy of the number with strtof (no program here changes the "C" locale).
  static const char* ParseFloat(const char* from, const char* to, float& v) {
#if defined(__cpp_lib_to_chars)
    auto [p, ec] = std::from_chars(from, to, v);
    return ec == std::errc() ? p : nullptr;
#else
    // strtof needs a terminated string, so at most 63 characters are copied.
    char copy[64];
    size_t n = 0;
    while (from + n < to && n + 1 < sizeof copy && !Space(from[n]) && from[n] != '\n') {
      copy[n] = from[n];
      ++n;
    }
    copy[n] = 0;
    char* stop = nullptr;
    v = std::strtof(copy, &stop);
    // Turns the stopping place in the copy into the same place in the line.
    return stop == copy ? nullptr : from + (stop - copy);
#endif
  }
};

// "v", "v/t", "v//n" or "v/t/n"; absent parts are 0.
void ReadCorner(std::string_view word, int& v, int& t, int& n) {
  // For "7//3" v becomes 7, the second slash skips t, and n becomes 3. A part that cannot be read
  // stays 0, which counts as absent.
  const char* at = word.data();
  const char* end = at + word.size();
  auto number = [&](int& out) {
    if (at < end && *at == '+') ++at;
    at = std::from_chars(at, end, out).ptr;
  };
  v = t = n = 0;
  number(v);
  if (at == end || *at != '/') return;
  ++at;
  if (at < end && *at != '/') number(t);
  if (at == end || *at != '/') return;
  ++at;
  number(n);
}

struct CornerHash {
  // Different multipliers make reordered indices usually hash apart, and a -1 simply wraps when
  // cast. Collisions cost only time, since the map compares the whole tuple.
  size_t operator()(const std::tuple<int, int, int>& k) const {
    auto [a, b, c] = k;
    return (static_cast<size_t>(a) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<size_t>(b) * 0xC2B2AE3D27D4EB4Full) ^
           (static_cast<size_t>(c) * 0x165667B19E3779F9ull);
  }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                      std::string& error) {
  std::string text, why;
  if (!ReadAssetFile(file, text, why)) {
    error = "cannot open mesh \"" + path + "\": " + why;
    return nullptr;
  }
  std::vector<Vec3> pos, nor;
  std::vector<Vec2> tex;
  auto m = std::make_shared<Mesh>();
  m->name = path;
  std::unordered_map<std::tuple<int, int, int>, uint32_t, CornerHash> seen;
  std::vector<uint32_t> face;
  int lineNo = 0;
  // OBJ counts from 1, and negative numbers count back from the latest entry: with 8 entries read,
  // 3 becomes 2 and -1 becomes 7. A 0 becomes -1, which the vertex check rejects.
  auto index = [](int i, size_t n) { return i < 0 ? static_cast<int>(n) + i : i - 1; };
  for (size_t from = 0; from < text.size();) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    ObjLine ls{text.data() + from, text.data() + to};
    // Also ends the loop after a last line that has no newline.
    from = to + 1;
    ++lineNo;
    std::string_view tag = ls.Word();
    if (tag == "v") {
      float x = ls.Float(), y = ls.Float(), z = ls.Float();
      pos.push_back({-x, y, z});  // OBJ files are right-handed
    } else if (tag == "vn") {
      float x = ls.Float(), y = ls.Float(), z = ls.Float();
      // Normals are mirrored like the positions, so that they still point out of the surface.
      nor.push_back({-x, y, z});
    } else if (tag == "vt") {
      float x = ls.Float(), y = ls.Float();
      tex.push_back({x, y});
    } else if (tag == "f") {
      face.clear();
      for (std::string_view vert = ls.Word(); !vert.empty(); vert = ls.Word()) {
        int vi = 0, ti = 0, ni = 0;
        ReadCorner(vert, vi, ti, ni);
        int v = index(vi, pos.size());
        if (v < 0 || v >= static_cast<int>(pos.size())) {
          error = "mesh \"" + path + "\" line " + std::to_string(lineNo) + ": vertex index out of range";
          return nullptr;
        }
        // Corners become one vertex only if position, uv and normal all agree; -1 marks an absent
        // part.
        auto key = std::make_tuple(v, ti ? index(ti, tex.size()) : -1, ni ? index(ni, nor.size()) : -1);
        auto it = seen.find(key);
        if (it == seen.end()) {
          auto id = static_cast<uint32_t>(m->vertices.size());
          m->vertices.push_back(pos[v]);
          int t = std::get<1>(key), n = std::get<2>(key);
          // Unlike a bad vertex index, a bad uv or normal index is no error and reads as zero.
          m->uv.push_back(t >= 0 && t < static_cast<int>(tex.size()) ? tex[t] : Vec2(0));
          m->normals.push_back(n >= 0 && n < static_cast<int>(nor.size()) ? nor[n] : Vec3(0));
          it = seen.emplace(key, id).first;
        }
        face.push_back(it->second);
      }
      // Splits a polygon into a fan from its first corner: a b c d gives a b c and a c d. Fewer
      // than three corners add nothing.
      for (size_t i = 1; i + 1 < face.size(); ++i) {
        m->indices.push_back(face[0]);
        m->indices.push_back(face[i]);
        m->indices.push_back(face[i + 1]);
      }
    }
  }
  if (m->indices.empty()) {
    error = "mesh \"" + path + "\" has no faces";
    return nullptr;
  }
  // Faces without normals get flat ones.
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
    if (glm::length(m->normals[a]) > 0) continue;
    // OBJ winds counter-clockwise in its right-handed frame; mirrored, it winds clockwise.
    Vec3 n = -glm::normalize(glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]));
    m->normals[a] = m->normals[b] = m->normals[c] = n;
  }
  // Runs last because it needs the normals; where the file's winding disagrees with them, the
  // normals win.
  m->OrientTriangles();
  return m;
}

}  // namespace ampere
