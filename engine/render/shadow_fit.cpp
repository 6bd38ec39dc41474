#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <array>

namespace ampere {

namespace {

// The corner of a box or of a view volume by the three bits of `i` (x, y, z).
Vec3 Corner(const Box3& b, int i) {
  return {(i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z};
}

// Each of a box's twelve edges joins two corners that differ in one bit.
template <class F>
void ForEachEdge(F fn) {
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) fn(i, i | bit);
}

// Cuts the segment a + t (b - a), t in [t0, t1], to where `inside(p) = dot(n, p) + d >= 0`.
bool ClipByPlane(Vec4 plane, Vec3 a, Vec3 b, float& t0, float& t1) {
  float fa = glm::dot(Vec3(plane), a) + plane.w, fb = glm::dot(Vec3(plane), b) + plane.w;
  if (fa < 0 && fb < 0) return false;
  if (fa >= 0 && fb >= 0) return t0 <= t1;
  float t = fa / (fa - fb);
  if (fa < 0)
    t0 = std::max(t0, t);
  else
    t1 = std::min(t1, t);
  return t0 <= t1;
}

}  // namespace

// The meeting of two convex solids has its corners among the corners of either that lie in the
// other and the points where an edge of one crosses a face of the other: so each solid's edges,
// clipped by the other, bring every corner along.
Box3 SeenPart(const Mat4& viewProj, const Box3& world, const Mat4& toSpace) {
  Box3 out;
  if (world.empty()) return out;
  // The view volume's six planes (inside: dot >= 0), from the rows of its matrix.
  auto row = [&](int r) { return Vec4(viewProj[0][r], viewProj[1][r], viewProj[2][r], viewProj[3][r]); };
  const std::array<Vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  Mat4 inverse = glm::inverse(viewProj);
  std::array<Vec3, 8> volume;
  for (int i = 0; i < 8; ++i) {
    Vec4 p = inverse * Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
    volume[static_cast<size_t>(i)] = Vec3(p) / p.w;
  }
  auto add = [&](Vec3 a, Vec3 b, float t0, float t1) {
    out.Add(Vec3(toSpace * Vec4(a + (b - a) * t0, 1)));
    out.Add(Vec3(toSpace * Vec4(a + (b - a) * t1, 1)));
  };
  // The world box's edges, clipped by the view volume.
  ForEachEdge([&](int i, int j) {
    Vec3 a = Corner(world, i), b = Corner(world, j);
    float t0 = 0, t1 = 1;
    for (const Vec4& plane : planes)
      if (!ClipByPlane(plane, a, b, t0, t1)) return;
    add(a, b, t0, t1);
  });
  // The view volume's edges, clipped by the world box's six faces.
  ForEachEdge([&](int i, int j) {
    Vec3 a = volume[static_cast<size_t>(i)], b = volume[static_cast<size_t>(j)];
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
      Vec4 low(0), high(0);
      low[axis] = 1, low.w = -world.lo[axis];
      high[axis] = -1, high.w = world.hi[axis];
      if (!ClipByPlane(low, a, b, t0, t1) || !ClipByPlane(high, a, b, t0, t1)) return;
    }
    add(a, b, t0, t1);
  });
  return out;
}

}  // namespace ampere
