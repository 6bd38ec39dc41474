/*
 * Builds camera-facing triangles for lines and particles, six vertices for each segment or
 * particle, in world space. Both functions append to the caller's list without clearing it, so
 * several sources can share one batch. Vertex colours already include the material's colour.
 */
#include "engine/render/flat_geometry.h"

#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"

namespace ampere {

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Fewer than two points add nothing. A loop of 3 points becomes 4 with the first repeated, giving
// 3 segments and 18 vertices.
void LineVertices(const LineRenderer& line, Vec3 eye, bool ortho, Vec3 viewForward,
                  std::vector<FlatVertex>& out) {
  int n = line.positionCount();
  if (n < 2) return;
  std::vector<Vec3> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i < n; ++i) pts.push_back(line.WorldPoint(i));
  if (line.loop) pts.push_back(pts.front());
  size_t m = pts.size();
  Color base = line.material().color;
  std::vector<Vec3> side(m);
  for (size_t i = 0; i < m; ++i) {
    Vec3 dir = i + 1 < m ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    if (i > 0 && i + 1 < m) {
      Vec3 a = pts[i] - pts[i - 1], b = pts[i + 1] - pts[i];
      // Adding unit directions weighs both neighbours equally, however long they are. The two
      // segments at an inner point share the resulting side vector, so their edges meet without a
      // gap.
      if (glm::length(a) > 1e-6f && glm::length(b) > 1e-6f) dir = glm::normalize(a) + glm::normalize(b);
    }
    Vec3 toEye = ortho ? -viewForward : eye - pts[i];
    Vec3 s = glm::cross(dir, toEye);
    // The cross product vanishes when the line runs straight at the eye or points coincide, and
    // normalizing it would give NaN.
    side[i] = glm::length(s) > 1e-6f ? glm::normalize(s) : Vec3(0, 1, 0);
  }
  for (size_t i = 0; i + 1 < m; ++i) {
    // Width and colour advance by point index, not by distance: the middle of 3 points gets 0.5
    // however uneven the spacing.
    float t0 = static_cast<float>(i) / static_cast<float>(m - 1);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(m - 1);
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
    // Only the centre goes through the matrix; the corners are offset along right and up
    // afterwards, so the emitter's rotation does not turn the quad away from the camera.
    Vec3 c = local ? Vec3(m * Vec4(p.position, 1)) : p.position;
    float h = ps.CurrentSize(p) * 0.5f;
    Vec4 col = ToVec4(Mul(tint, ps.CurrentColor(p)));
    Vec3 r = right * h, u = up * h;
    FlatVertex a{c - r - u, {0, 0}, col}, b{c + r - u, {1, 0}, col}, d{c + r + u, {1, 1}, col},
        e{c - r + u, {0, 1}, col};
    out.insert(out.end(), {a, b, d, a, d, e});
  }
}

}  // namespace ampere
