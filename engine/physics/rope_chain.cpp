/*
 * Splits the line between the two ends into equal links and builds a capsule body for each,
 * walking from start to end and joining every body to the one before. Awake triggers the build,
 * which fills built_ and length_; Points later reads both to trace the rope from the segments'
 * current poses.
 */
#include "engine/physics/rope_chain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/serialize/fields.h"

namespace ampere {
namespace {

// The turn that takes direction `from` onto `to` (both unit length).
Quat FromTo(Vec3 from, Vec3 to) {
  float d = glm::dot(from, to);
  // For opposite directions both 1 + d and the cross product approach zero and could not be
  // normalised, so a half turn about a perpendicular axis is used.
  if (d < -0.9999f) {
    // X serves as the helper axis unless `from` lies close to it, where the cross product would
    // vanish.
    Vec3 side = std::abs(from.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    return glm::angleAxis(math::kPi, glm::normalize(glm::cross(from, side)));
  }
  Vec3 c = glm::cross(from, to);
  // Example: from (0, -1, 0) to (1, 0, 0), d is 0 and c is (0, 0, 1), which normalises to a
  // quarter turn about Z.
  return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

void RopeChain::Visit(Fields& f) {
  f("start", start)("end", end)("startBody", startBody)("endBody", endBody);
  f("segments", segments, 1, 200)("radius", radius)("segmentMass", segmentMass)("planar", planar);
  f("segmentTag", segmentTag)("color", color)("stripeColor", stripeColor);
  if (!f.reading()) return;
  if (!(radius > 0) || !std::isfinite(radius)) ThrowFieldError(f.FieldPath("radius"), "must be above 0");
  if (!(segmentMass > 0) || !std::isfinite(segmentMass))
    ThrowFieldError(f.FieldPath("segmentMass"), "must be above 0");
  if (!math::Finite(start) || !math::Finite(end) || glm::length(end - start) < 1e-4f)
    ThrowFieldError(f.FieldPath("end"), "must be a point apart from start");
}

void RopeChain::Awake() { Build(); }

void RopeChain::Build() {
  World* world = object().world();
  // Segments that exist already are kept, so a second call builds nothing.
  if (!world || !built_.empty()) return;
  Transform& root = transform();
  Vec3 a = root.TransformPoint(start), b = root.TransformPoint(end);
  Vec3 along = b - a;
  float total = glm::length(along);
  if (total < 1e-4f || segments < 1) return Log::Error(Str("RopeChain ", object().Path(), ": its ends meet"));
  Vec3 dir = along / total;
  // With the default fields and an unscaled object, 2 / 8 gives links of 0.25 and capsules 0.35
  // high.
  length_ = total / segments;
  // Each capsule runs along its own Y axis, from its upper joint to its lower one.
  Quat turn = FromTo(Vec3{0, -1, 0}, dir);
  // Capsules a little longer than a link overlap at the joints, so the cord shows no gaps.
  auto mesh = Mesh::Capsule(radius, length_ + 2 * radius, 12, 3);
  using RC = RigidbodyConstraints;
  Rigidbody* above = startBody.get();
  for (int i = 0; i < segments; ++i) {
    Object* s = world->CreateObject(Str("Segment", i), &root);
    s->SetTag(segmentTag);
    s->SetLayer(object().layer());
    // Centres sit half a link past each joint: with links of 0.25, at 0.125, 0.375 and so on from
    // the start.
    s->transform().SetPositionAndRotation(a + dir * (length_ * (static_cast<float>(i) + 0.5f)), turn);
    auto* cap = s->AddComponent<CapsuleCollider>();
    cap->SetRadius(radius);
    cap->SetHeight(length_ + 2 * radius);
    auto* rb = s->AddComponent<Rigidbody>();
    rb->SetMass(segmentMass);
    rb->SetAngularDrag(0.5f);
    // Leaves movement along world X and Y and turning about Z.
    if (planar) rb->SetConstraints(RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY);
    auto* joint = s->AddComponent<BallJoint>();
    // `turn` maps local -Y onto the rope's direction, so +Y is the end nearer the start.
    joint->SetAnchor({0, length_ * 0.5f, 0});
    joint->SetConnectedBody(above);
    auto* look = s->AddComponent<MeshRenderer>();
    look->SetMesh(mesh);
    look->material().color = i % 2 ? stripeColor : color;
    built_.emplace_back(s);
    above = rb;
  }
  // The last segment then carries two joints, one at each end.
  if (Rigidbody* held = endBody.get()) {
    auto* joint = built_.back()->AddComponent<BallJoint>();
    joint->SetAnchor({0, -length_ * 0.5f, 0});
    joint->SetConnectedBody(held);
  }
}

std::vector<Vec3> RopeChain::Points() const {
  std::vector<Vec3> out;
  for (size_t i = 0; i < built_.size(); ++i) {
    Object* s = built_[i].get();
    if (!s) continue;
    Transform& t = s->transform();
    // The first live segment also gives its upper end, so 8 live segments yield 9 points;
    // destroyed ones are skipped and yield none.
    if (out.empty()) out.push_back(t.TransformPoint({0, length_ * 0.5f, 0}));
    out.push_back(t.TransformPoint({0, -length_ * 0.5f, 0}));
  }
  return out;
}

AMPERE_COMPONENT(RopeChain);

}  // namespace ampere
