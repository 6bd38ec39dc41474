// The curve: its control points, the arc-length table built from them, and sampling by
// fraction of the length. Distances are kept in double so huge coordinates stay finite.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/spline.h"

namespace ampere {

namespace {
using DVec3 = glm::dvec3;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Points closer than this (relative to the coordinates' size) are one point.
bool Coincident(const DVec3& a, const DVec3& b) {
  // The tolerance grows with the coordinates but never falls below 1e-6: near 1000 it is 0.001.
  double scale = std::max({1.0, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
  return glm::length(b - a) <= 1e-6 * scale;
}

// Uniform Catmull-Rom through p1..p2 with neighbours p0 and p3.
DVec3 CatmullRom(const DVec3& p0, const DVec3& p1, const DVec3& p2, const DVec3& p3, double s) {
  double s2 = s * s, s3 = s2 * s;
  // At s = 0 this gives p1 and at s = 1 it gives p2, so neighbouring segments meet exactly at the
  // control points.
  return 0.5 * ((2.0 * p1) + (-p0 + p2) * s + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * s2 +
                (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * s3);
}

Vec3 ToFloat(const DVec3& v) {
  // Clamped before the cast, since a double beyond the float range has no defined float result.
  auto f = [](double x) { return static_cast<float>(std::clamp(x, -double(FLT_MAX), double(FLT_MAX))); };
  return {f(v.x), f(v.y), f(v.z)};
}
}  // namespace

void Spline::SetType(SplineType type) {
  if (type == type_) return;
  type_ = type;
  Changed();
}

void Spline::SetPoints(const std::vector<SplinePoint>& points) {
  points_.clear();
  // Points with a NaN or infinite coordinate are dropped, which shifts later indices: of A, NaN, B
  // only A and B remain, with B at index 1.
  for (const SplinePoint& p : points)
    if (Finite(p.position)) points_.push_back(p);
  Changed();
}

void Spline::SetPositions(const std::vector<Vec3>& positions) {
  std::vector<SplinePoint> pts(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) pts[i].position = positions[i];
  SetPoints(pts);
}

void Spline::SetPointPosition(int index, Vec3 position) {
  if (index < 0 || index >= pointCount() || !Finite(position)) return;
  // Writing the same position again returns before Changed, so it does not count as an edit.
  if (points_[index].position == position) return;
  points_[index].position = position;
  Changed();
}

Vec3 Spline::pointPosition(int index) const {
  return index >= 0 && index < pointCount() ? points_[index].position : Vec3{0, 0, 0};
}

// Const because it only refills the cached table; samples() calls it on demand, so several edits
// in a row cost one rebuild.
void Spline::Rebuild() const {
  dirty_ = false;
  samples_.clear();
  std::vector<DVec3> pts;
  for (const SplinePoint& p : points_) {
    DVec3 d(p.position);
    // Only neighbours are merged, so a curve may still return to an earlier point.
    if (pts.empty() || !Coincident(pts.back(), d)) pts.push_back(d);
  }
  if (pts.empty()) return;
  auto add = [&](const DVec3& p) {
    // Distance is the sum of the straight chords between samples, which is what sampling later
    // walks along.
    double d =
        samples_.empty() ? 0.0 : samples_.back().distance + glm::length(p - DVec3(samples_.back().position));
    Vec3 f = ToFloat(p);
    if (!samples_.empty() && f == samples_.back().position) return;
    // If the sum overflows, the previous distance is repeated, so the table stays finite and never
    // decreases, as the binary search in Locate requires.
    samples_.push_back({f, std::isfinite(d) ? d : samples_.back().distance});
  };
  // Two points have no neighbours to bend the curve, so they give a plain straight line.
  if (type_ == SplineType::Linear || pts.size() == 2) {
    for (const DVec3& p : pts) add(p);
    return;
  }
  size_t n = pts.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    // Mirrored neighbours at the ends so the curve starts and ends on its points.
    DVec3 p0 = i > 0 ? pts[i - 1] : 2.0 * pts[0] - pts[1];
    DVec3 p3 = i + 2 < n ? pts[i + 2] : 2.0 * pts[n - 1] - pts[n - 2];
    // Stops short of the segment's end, because that point is the first sample of the next
    // segment; the final point is added after the loop. A single point skips the loop and yields
    // one sample.
    for (int k = 0; k < kSamplesPerSegment; ++k)
      add(CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<double>(k) / kSamplesPerSegment));
  }
  add(pts.back());
}

const std::vector<Spline::Sample>& Spline::samples() const {
  if (dirty_) Rebuild();
  return samples_;
}

float Spline::length() const {
  const auto& s = samples();
  return s.empty() ? 0.0f : static_cast<float>(std::min(s.back().distance, double(FLT_MAX)));
}

std::pair<size_t, double> Spline::Locate(double distance) const {
  const auto& s = samples();
  if (s.size() < 2) return {0, 0.0};
  auto it = std::upper_bound(s.begin(), s.end(), distance,
                             [](double d, const Sample& x) { return d < x.distance; });
  // Steps back from the first sample beyond the distance to the segment holding it. With distances
  // 0, 4 and 10, 7 gives i = 1 and t = 0.5. At 10 the search runs off the end, and the cap keeps i
  // = 1 with t = 1, so i + 1 is always valid.
  size_t i = it == s.begin() ? 0 : std::min(static_cast<size_t>(it - s.begin()) - 1, s.size() - 2);
  double span = s[i + 1].distance - s[i].distance;
  double t = span > 0 ? std::clamp((distance - s[i].distance) / span, 0.0, 1.0) : 0.0;
  return {i, t};
}

float Spline::PercentToDistance(float percent) const {
  const auto& s = samples();
  if (s.empty() || !std::isfinite(percent)) return 0;
  return static_cast<float>(std::clamp(double(percent), 0.0, 1.0) * s.back().distance);
}

float Spline::DistanceToPercent(float distance) const {
  const auto& s = samples();
  // A curve of zero length returns 0 here instead of dividing by zero.
  if (s.empty() || s.back().distance <= 0 || !std::isfinite(distance)) return 0;
  return static_cast<float>(std::clamp(distance / s.back().distance, 0.0, 1.0));
}

Vec3 Spline::EvaluatePosition(float percent) const {
  const auto& s = samples();
  if (s.empty()) return {0, 0, 0};
  if (s.size() == 1 || !std::isfinite(percent)) return s.front().position;
  auto [i, t] = Locate(std::clamp(double(percent), 0.0, 1.0) * s.back().distance);
  return ToFloat(glm::mix(DVec3(s[i].position), DVec3(s[i + 1].position), t));
}

Vec3 Spline::EvaluateTangent(float percent) const {
  const auto& s = samples();
  if (s.size() < 2 || !std::isfinite(percent)) return {0, 0, 1};
  auto [i, t] = Locate(std::clamp(double(percent), 0.0, 1.0) * s.back().distance);
  // The direction is that of the chord, so it is constant between two samples and steps at each
  // one. Without a usable chord the result is +Z.
  DVec3 d = DVec3(s[i + 1].position) - DVec3(s[i].position);
  double len = glm::length(d);
  return len > 0 && std::isfinite(len) ? Vec3(d / len) : Vec3{0, 0, 1};
}

float Spline::Project(Vec3 point) const {
  const auto& s = samples();
  if (s.size() < 2 || s.back().distance <= 0 || !Finite(point)) return 0;
  DVec3 p(point);
  double best = INFINITY, bestDistance = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    DVec3 a(s[i].position), ab = DVec3(s[i + 1].position) - a;
    double len2 = glm::dot(ab, ab);
    // The nearest place on the chord, held within its ends: for a chord from 0 to 10 and a point
    // at 3, t is 30 / 100 = 0.3.
    double t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    double d = glm::length(p - (a + ab * t));
    // The strict comparison keeps the earliest place when several are equally near.
    if (d < best) {
      best = d;
      bestDistance = s[i].distance + t * (s[i + 1].distance - s[i].distance);
    }
  }
  return static_cast<float>(std::clamp(bestDistance / s.back().distance, 0.0, 1.0));
}

}  // namespace ampere
