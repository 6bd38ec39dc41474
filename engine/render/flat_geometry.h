#pragma once
// Triangles for what is drawn as flat strips and sprites: camera-facing line segments and
// particle quads, appended to one vertex list so that many draw in one call.
#include <vector>

#include "engine/render/gpu_cache.h"

namespace ampere {

class LineRenderer;
class ParticleSystem;

Vec4 ToVec4(const Color& c);
Color Mul(const Color& a, const Color& b);

// Camera-facing quads of a line's segments, joined at their points.
void LineVertices(const LineRenderer& line, Vec3 eye, bool ortho, Vec3 viewForward,
                  std::vector<FlatVertex>& out);
// One quad per live particle, spanned by `right` and `up` (world or interface units).
void ParticleVertices(const ParticleSystem& ps, Vec3 right, Vec3 up, std::vector<FlatVertex>& out);

}  // namespace ampere
