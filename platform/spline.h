#pragma once
// Splines: a curve through world points (straight segments or a smooth Catmull-Rom curve),
// sampled by arc length; a follower that moves an object along one at a signed speed; and a
// tube mesh along one (the charger wire) with a clip range and texture coordinates that run
// along its length.
//
//   spline->SetPoints(points);                  // all at once, world space
//   spline->SetPointPosition(last, plug.position());
//   follower->followSpeed = 6; follower->follow = true;
//   tube->clipFrom = follower->percent();        // the wire ahead of the plug only
//
// Bad geometry is sound: repeated or coincident points, a single point, zero length and huge
// coordinates give a finite length, finite positions and a mesh without NaN vertices.
// Non-finite points are dropped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/serialize/fields.h"

namespace ampere {

class Mesh;
class MeshRenderer;

enum class SplineType { Linear, CatmullRom };
AMPERE_ENUM_NAMES(SplineType, {"Linear", SplineType::Linear}, {"CatmullRom", SplineType::CatmullRom})

// One control point. Only the position shapes the curve; the rest is carried for authors.
struct SplinePoint {
  int type = 0;
  Vec3 position{0, 0, 0};
  Color color{0, 0, 0, 0};
  Vec3 normal{0, 1, 0};
  float size = 1;
  Vec3 tangent{0, 0, 0};
  Vec3 tangent2{0, 0, 0};
};

// The curve itself, a plain value. Sampling is by the fraction of the arc length (0..1).
class Spline {
 public:
  explicit Spline(SplineType type = SplineType::CatmullRom) : type_(type) {}

  SplineType type() const { return type_; }
  void SetType(SplineType type);
  void SetPoints(const std::vector<SplinePoint>& points);
  void SetPositions(const std::vector<Vec3>& positions);
  // Out of range: ignored.
  void SetPointPosition(int index, Vec3 position);
  int pointCount() const { return static_cast<int>(points_.size()); }
  const std::vector<SplinePoint>& points() const { return points_; }
  Vec3 pointPosition(int index) const;

  float length() const;
  // At fraction `percent` of the length (clamped). A spline without points answers the origin.
  Vec3 EvaluatePosition(float percent) const;
  // The unit direction of travel there; (0, 0, 1) where the curve has no direction.
  Vec3 EvaluateTangent(float percent) const;
  // Fraction of the length at which the curve comes nearest to `point`.
  float Project(Vec3 point) const;
  float DistanceToPercent(float distance) const;
  float PercentToDistance(float percent) const;

  // The arc-length table: samples along the curve with their distance from the start. Bumped
  // version on every change, for caches.
  struct Sample {
    Vec3 position;
    double distance;
  };
  const std::vector<Sample>& samples() const;
  unsigned long long version() const { return version_; }

  static constexpr int kSamplesPerSegment = 10;  // smooth curves

 private:
  void Changed() {
    ++version_;
    dirty_ = true;
  }
  void Rebuild() const;
  // Index of the sample segment holding `distance`, with the fraction inside it.
  std::pair<size_t, double> Locate(double distance) const;

  SplineType type_;
  std::vector<SplinePoint> points_;
  unsigned long long version_ = 1;
  mutable bool dirty_ = true;
  mutable std::vector<Sample> samples_;
};

// A spline in the scene: authored as "splineType" and "points" (world positions), changed by code.
class SplineComputer : public Behaviour {
 public:
  SplineType type = SplineType::CatmullRom;
  std::vector<Vec3> points;  // as authored; the live curve is spline()

  Spline& spline();
  void SetPoints(const std::vector<SplinePoint>& pts);
  void SetPointPosition(int index, Vec3 position);

  void Awake() override { spline(); }
  void Visit(Fields& f) override;

 private:
  Spline spline_;
  bool built_ = false;
};

// What a follower does at the ends of its spline.
enum class SplineWrap { Clamp, Loop, PingPong };
AMPERE_ENUM_NAMES(SplineWrap, {"Clamp", SplineWrap::Clamp}, {"Loop", SplineWrap::Loop},
                  {"PingPong", SplineWrap::PingPong})

// Moves its object along a spline while enabled and `follow` is on, at `followSpeed` units
// per second of game time (negative: backwards). The position is kept as a distance along the
// curve, so the same frames give the same places.
class SplineFollower : public Behaviour {
 public:
  Ref<SplineComputer> spline;
  float followSpeed = 1;
  bool follow = true;
  float startPercent = 0;
  SplineWrap wrap = SplineWrap::Clamp;
  bool applyRotation = true;     // face along the curve (yaw and pitch)
  Vec3 rotationOffset{0, 0, 0};  // Euler degrees, after facing
  // Operation called on this object's behaviours when the end (or, going back, the start) is
  // reached; empty: none. Code may listen through the callbacks too.
  std::string onEndReached;
  std::string onBeginningReached;
  std::function<void()> endReached;
  std::function<void()> beginningReached;

  float percent() const;
  float distance() const { return distance_; }
  void SetPercent(float p);
  void SetDistance(float d);
  // Advances by `seconds` of travel and places the object; what Update does each frame.
  void Advance(float seconds);

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;

 private:
  void Place();
  void Reached(bool end);
  float distance_ = 0;
  bool placed_ = false;
  bool atEnd_ = false, atStart_ = false;
};

// A tube mesh along a spline, drawn by the MeshRenderer on the same object (placed at the
// world origin: the tube is built in world space). Rebuilt in the late step when the curve or
// the clip range changed. Texture v runs along the length (uvScale repeats per unit), u round.
class TubeGenerator : public Behaviour {
 public:
  Ref<SplineComputer> spline;
  float radius = 0.1f;
  int sides = 8;
  float clipFrom = 0, clipTo = 1;  // fractions of the length
  float uvScale = 1;
  bool caps = true;

  void SetClipRange(float from, float to);
  // Builds now (the late step does it when needed).
  void Rebuild();
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  void Start() override;
  void LateUpdate() override;
  void Visit(Fields& f) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  unsigned long long builtVersion_ = 0;
  float builtFrom_ = -1, builtTo_ = -1;
};

// Fills `mesh` with a tube of `radius` and `sides` around `spline` between two fractions of
// its length. Coincident points, zero length or a single point give an empty or finite mesh.
void BuildTube(const Spline& spline, float clipFrom, float clipTo, float radius, int sides, float uvScale,
               bool caps, Mesh& mesh);

}  // namespace ampere
