// The spline's scene components: the authored spline, the follower and the tube.
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "platform/spline.h"

namespace ampere {

// ---- SplineComputer

Spline& SplineComputer::spline() {
  // The curve is filled from the authored fields on first use, so code here must reach it through
  // spline() unless it has just set the points itself.
  if (!built_) {
    built_ = true;
    spline_.SetType(type);
    spline_.SetPositions(points);
  }
  return spline_;
}

void SplineComputer::SetPoints(const std::vector<SplinePoint>& pts) {
  // Marked as built first, otherwise the next spline() call would replace these points with bare
  // positions from the authored list.
  built_ = true;
  spline_.SetType(type);
  spline_.SetPoints(pts);
  points.clear();
  for (const SplinePoint& p : spline_.points()) points.push_back(p.position);
}

void SplineComputer::SetPointPosition(int index, Vec3 position) {
  spline().SetPointPosition(index, position);
  // Reads the position back from the curve, so a value the curve refused, such as a NaN, does not
  // enter the authored list either.
  if (index >= 0 && index < static_cast<int>(points.size())) points[index] = spline_.pointPosition(index);
}

void SplineComputer::Visit(Fields& f) {
  f("splineType", type)("points", points);
  // Newly read fields make the old curve stale; the next spline() call fills it again.
  if (f.reading()) built_ = false;
}

AMPERE_COMPONENT(SplineComputer);

// ---- SplineFollower

float SplineFollower::percent() const {
  return spline ? spline->spline().DistanceToPercent(distance_) : 0.0f;
}

void SplineFollower::SetPercent(float p) {
  if (spline) SetDistance(spline->spline().PercentToDistance(p));
}

void SplineFollower::SetDistance(float d) {
  float length = spline ? spline->spline().length() : 0.0f;
  // A NaN or infinite distance becomes 0, and others are held to the curve: with length 10, 12
  // becomes 10.
  distance_ = std::isfinite(d) ? std::clamp(d, 0.0f, length) : 0.0f;
  // Forgetting the ends lets a clamped follower report an end again after it has been moved by
  // hand.
  atEnd_ = atStart_ = false;
  Place();
}

void SplineFollower::Start() {
  // A position set before Start wins over startPercent.
  if (!placed_) SetPercent(startPercent);
}

void SplineFollower::Update() {
  if (follow) Advance(Time::deltaTime());
}

void SplineFollower::Advance(float seconds) {
  if (!spline) return;
  float length = spline->spline().length();
  // Written as a negated test so that a NaN length is caught as well as zero.
  if (!(length > 0) || !std::isfinite(seconds) || !std::isfinite(followSpeed)) {
    distance_ = 0;
    Place();
    return;
  }
  double d = double(distance_) + double(followSpeed) * seconds;
  switch (wrap) {
    case SplineWrap::Clamp:
      if (d >= length) {
        d = length;
        // Reported on arrival only; the flag stays set while the follower rests at the end and
        // clears once it is strictly between the ends.
        if (!atEnd_) Reached(true);
      } else if (d <= 0) {
        d = 0;
        // The speed test keeps a follower that merely stands at the start from reporting it.
        if (!atStart_ && followSpeed < 0) Reached(false);
      } else {
        atEnd_ = atStart_ = false;
      }
      break;
    case SplineWrap::Loop:
      if (d >= length || d < 0) {
        Reached(d >= length);
        // The remainder carries over: with length 10, 23 becomes 3, and -3 stays -3 until the next
        // line makes it 7. A step of several laps reports once.
        d = std::fmod(d, double(length));
        if (d < 0) d += length;
      }
      break;
    case SplineWrap::PingPong:
      if (d >= length || d <= 0) {
        bool end = d >= length;
        // Reflects the overshoot: with length 10, 12 becomes 8 and -2 becomes 2. A step to 25
        // gives -5, which the clamp below turns into 0.
        d = end ? 2.0 * length - d : -d;
        d = std::clamp(d, 0.0, double(length));
        // Reversed before Reached, so callbacks already see the new direction.
        followSpeed = -followSpeed;
        Reached(end);
      }
      break;
  }
  distance_ = static_cast<float>(d);
  Place();
}

void SplineFollower::Reached(bool end) {
  (end ? atEnd_ : atStart_) = true;
  const std::function<void()>& callback = end ? endReached : beginningReached;
  if (callback) callback();
  const std::string& op = end ? onEndReached : onBeginningReached;
  if (op.empty()) return;
  for (Behaviour* b : object().GetComponents<Behaviour>())
    if (b != this) b->CallOperation(op);
}

void SplineFollower::Place() {
  if (!spline) return;
  placed_ = true;
  const Spline& s = spline->spline();
  if (s.pointCount() == 0) return;
  float p = s.DistanceToPercent(distance_);
  Transform& t = transform();
  t.SetPosition(s.EvaluatePosition(p));
  if (applyRotation && s.length() > 0) {
    Vec3 dir = s.EvaluateTangent(p);
    // On the way back the follower faces its travel; in the other modes a negative speed leaves it
    // facing along the curve.
    if (followSpeed < 0 && wrap == SplineWrap::PingPong) dir = -dir;
    t.SetRotation(math::LookRotation(dir) * math::Euler(rotationOffset));
  }
}

void SplineFollower::Visit(Fields& f) {
  f("spline", spline)("followSpeed", followSpeed)("follow", follow)("startPercent", startPercent);
  f("wrap", wrap)("applyRotation", applyRotation)("rotationOffset", rotationOffset);
  f("onEndReached", onEndReached)("onBeginningReached", onBeginningReached);
}

AMPERE_COMPONENT(SplineFollower);

// ---- TubeGenerator

void TubeGenerator::SetClipRange(float from, float to) {
  clipFrom = from;
  clipTo = to;
}

void TubeGenerator::Start() { Rebuild(); }

void TubeGenerator::LateUpdate() {
  if (!spline) return;
  if (spline->spline().version() != builtVersion_ || clipFrom != builtFrom_ || clipTo != builtTo_) Rebuild();
}

void TubeGenerator::Rebuild() {
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "tube";
  }
  if (auto* r = object().GetComponent<MeshRenderer>(); r && r->mesh() != mesh_) r->SetMesh(mesh_);
  if (!spline) {
    // An empty spline makes BuildTube clear the mesh and stop, so no old tube remains visible.
    BuildTube(Spline(), 0, 1, radius, sides, uvScale, caps, *mesh_);
    return;
  }
  const Spline& s = spline->spline();
  BuildTube(s, clipFrom, clipTo, radius, sides, uvScale, caps, *mesh_);
  builtVersion_ = s.version();
  builtFrom_ = clipFrom;
  builtTo_ = clipTo;
  // Built in world space: bring it into this object's space when the object is not at the origin.
  const Transform& t = transform();
  if (t.position() != Vec3{0, 0, 0} || t.rotation() != Quat{1, 0, 0, 0} || t.lossyScale() != Vec3{1, 1, 1}) {
    Mat4 toLocal = t.worldToLocal();
    // Normals need the inverse transpose to stay at right angles to the surface under uneven
    // scale, and normalizing below restores their length.
    glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(toLocal)));
    for (Vec3& v : mesh_->vertices) v = Vec3(toLocal * Vec4(v, 1));
    for (Vec3& n : mesh_->normals) n = glm::normalize(normals * n);
  }
}

void TubeGenerator::Visit(Fields& f) {
  f("spline", spline)("radius", radius)("sides", sides)("clipFrom", clipFrom)("clipTo", clipTo);
  f("uvScale", uvScale)("caps", caps);
}

AMPERE_COMPONENT(TubeGenerator);

}  // namespace ampere
