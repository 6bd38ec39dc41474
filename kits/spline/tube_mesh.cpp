// The tube around a spline: rings at the ends of the clip range and at every sample between,
// carried along the curve by parallel transport so the tube does not twist, with end caps.
#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "platform/spline.h"

namespace ampere {

namespace {
using DVec3 = glm::dvec3;

// Any unit vector at right angles to `t`.
DVec3 Perpendicular(const DVec3& t) {
  DVec3 a = std::abs(t.x) <= std::abs(t.y) && std::abs(t.x) <= std::abs(t.z) ? DVec3(1, 0, 0)
            : std::abs(t.y) <= std::abs(t.z)                                 ? DVec3(0, 1, 0)
                                                                             : DVec3(0, 0, 1);
  return glm::normalize(glm::cross(t, a));
}

DVec3 Unit(const DVec3& v, const DVec3& fallback) {
  double len = glm::length(v);
  return len > 1e-12 && std::isfinite(len) ? v / len : fallback;
}

struct Ring {
  DVec3 position;
  double distance;
};
}  // namespace

void BuildTube(const Spline& spline, float clipFrom, float clipTo, float radius, int sides, float uvScale,
               bool caps, Mesh& mesh) {
  mesh.vertices.clear();
  mesh.normals.clear();
  mesh.uv.clear();
  mesh.indices.clear();
  mesh.MarkChanged();
  const auto& samples = spline.samples();
  if (samples.size() < 2 || !(samples.back().distance > 0)) return;
  if (!std::isfinite(radius) || radius <= 0) return;
  sides = std::clamp(sides, 3, 64);
  double from = std::isfinite(clipFrom) ? std::clamp(double(clipFrom), 0.0, 1.0) : 0.0;
  double to = std::isfinite(clipTo) ? std::clamp(double(clipTo), 0.0, 1.0) : 1.0;
  double total = samples.back().distance;
  double d0 = from * total, d1 = to * total;
  if (d1 - d0 <= 1e-9 * total) return;

  std::vector<Ring> rings;
  auto add = [&](DVec3 p, double d) {
    if (!rings.empty() && (d - rings.back().distance <= 1e-9 * total || p == rings.back().position)) return;
    rings.push_back({p, d});
  };
  add(DVec3(spline.EvaluatePosition(static_cast<float>(from))), d0);
  for (const auto& s : samples)
    if (s.distance > d0 && s.distance < d1) add(DVec3(s.position), s.distance);
  DVec3 last(spline.EvaluatePosition(static_cast<float>(to)));
  if (rings.size() > 1 && d1 - rings.back().distance <= 1e-9 * total) rings.pop_back();
  add(last, d1);
  if (rings.size() < 2) return;
  // Where the curve runs almost straight its samples add no shape: keep a ring only where the
  // direction has turned by more than a couple of degrees since the last ring kept.
  {
    const double keepBelow = std::cos(2.5 * M_PI / 180);
    std::vector<Ring> kept{rings.front()};
    for (size_t i = 1; i + 1 < rings.size(); ++i) {
      DVec3 sinceKept = Unit(rings[i].position - kept.back().position, DVec3(0, 0, 1));
      DVec3 next = Unit(rings[i + 1].position - rings[i].position, sinceKept);
      if (glm::dot(sinceKept, next) < keepBelow) kept.push_back(rings[i]);
    }
    kept.push_back(rings.back());
    rings.swap(kept);
  }

  // One ring per point; at a bend sharper than a right angle two rings (one facing in, one
  // facing out), so the tube never turns inside out where the curve doubles back.
  struct Frame {
    DVec3 position, tangent;
    double distance;
    DVec3 bend;      // widen across the bend by 1/cosHalf - 1
    double cosHalf;  // 1: no widening
  };
  std::vector<Frame> frames;
  for (size_t i = 0; i < rings.size(); ++i) {
    DVec3 in = i > 0 ? Unit(rings[i].position - rings[i - 1].position, DVec3(0, 0, 1))
                     : Unit(rings[1].position - rings[0].position, DVec3(0, 0, 1));
    DVec3 out = i + 1 < rings.size() ? Unit(rings[i + 1].position - rings[i].position, in) : in;
    if (glm::dot(in, out) < -0.1) {
      frames.push_back({rings[i].position, in, rings[i].distance, in, 1});
      frames.push_back({rings[i].position, out, rings[i].distance, out, 1});
      continue;
    }
    DVec3 t = Unit(in + out, in);
    frames.push_back(
        {rings[i].position, t, rings[i].distance, Unit(out - in, t), std::clamp(glm::dot(t, out), 0.5, 1.0)});
  }
  size_t n = frames.size();
  const int stride = sides + 1;  // one extra column for the texture seam
  mesh.vertices.reserve(n * stride + (caps ? 2 * (stride + 1) : 0));
  std::vector<std::pair<double, double>> around(sides + 1);
  for (int j = 0; j <= sides; ++j)
    around[j] = {std::cos(2.0 * M_PI * j / sides), std::sin(2.0 * M_PI * j / sides)};
  DVec3 normal = Perpendicular(frames[0].tangent);
  for (size_t i = 0; i < n; ++i) {
    const Frame& f = frames[i];
    normal = Unit(normal - f.tangent * glm::dot(normal, f.tangent), Perpendicular(f.tangent));
    DVec3 binormal = glm::cross(f.tangent, normal);
    for (int j = 0; j <= sides; ++j) {
      DVec3 dir = normal * around[j].first + binormal * around[j].second;
      DVec3 offset = dir * double(radius);
      if (f.cosHalf < 0.9999) offset += f.bend * glm::dot(offset, f.bend) * (1.0 / f.cosHalf - 1.0);
      mesh.vertices.push_back(Vec3(f.position + offset));
      mesh.normals.push_back(Vec3(dir));
      mesh.uv.push_back({static_cast<float>(j) / sides, static_cast<float>(f.distance * uvScale)});
    }
  }
  for (size_t i = 0; i + 1 < n; ++i)
    for (int j = 0; j < sides; ++j) {
      uint32_t a = static_cast<uint32_t>(i * stride + j), b = a + 1, c = a + stride, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
    }
  if (caps) {
    for (int end = 0; end < 2; ++end) {
      size_t ring = end ? n - 1 : 0;
      Vec3 facing = Vec3(end ? frames[ring].tangent : -frames[ring].tangent);
      auto centre = static_cast<uint32_t>(mesh.vertices.size());
      mesh.vertices.push_back(Vec3(frames[ring].position));
      mesh.normals.push_back(facing);
      mesh.uv.push_back({0.5f, static_cast<float>(frames[ring].distance * uvScale)});
      for (int j = 0; j <= sides; ++j) {
        Vec3 v = mesh.vertices[ring * stride + j];
        Vec2 uv = mesh.uv[ring * stride + j];
        mesh.vertices.push_back(v);
        mesh.normals.push_back(facing);
        mesh.uv.push_back(uv);
      }
      for (int j = 0; j < sides; ++j) {
        uint32_t r = centre + 1 + j;
        if (end)
          mesh.indices.insert(mesh.indices.end(), {centre, r, r + 1});
        else
          mesh.indices.insert(mesh.indices.end(), {centre, r + 1, r});
      }
    }
  }
}

}  // namespace ampere
