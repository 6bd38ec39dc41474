/*
 * Holds the settings of the collider shapes and keeps their record in the physics scene up to
 * date. Setters store a usable value and call Changed, which marks the record for a later rebuild;
 * the record exists only between OnLive and OnNotLive. Visit carries the same fields through
 * serialization and is stricter: where a setter logs, clamps or ignores a bad value, reading one
 * throws a field error.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/serialize/fields.h"

namespace ampere {
namespace {

using math::Finite;

std::string Show(Vec3 v) { return Str("[", v.x, ", ", v.y, ", ", v.z, "]"); }

}  // namespace

// ---------------------------------------------------------------- Collider

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again must not end contacts that are still going on.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (proxy_) {
    if (auto* s = PhysicsWorld::SceneOf(*this)) s->EndContactsOf(*this);
  }
  Changed();
}

void Collider::SetCenter(Vec3 c) {
  if (!Finite(c))
    return Log::Error(Str("Collider.center: ", Show(c), " is not a position (", object().Path(), ")"));
  center_ = c;
  Changed();
}

void Collider::SetFriction(float f) {
  // Negative friction becomes 0 and there is no upper limit. NaN or infinity keeps the old value
  // without a log entry.
  friction_ = std::isfinite(f) ? std::max(0.0f, f) : friction_;
  Changed();
}

void Collider::SetBounciness(float b) {
  // Clamped to 0 to 1, so 1.4 is stored as 1; NaN or infinity keeps the old value.
  bounciness_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : bounciness_;
  Changed();
}

// Walks from this object up through its parents, and the first enabled body wins. A disabled body
// is passed over, so the collider may then belong to one higher up.
Rigidbody* Collider::attachedRigidbody() const {
  if (!isActiveAndEnabled()) return nullptr;
  static const ComponentType& rigidbodyType = ComponentTypes::Of<Rigidbody>();  // final: the exact type
  for (Transform* t = &transform(); t; t = t->parent())
    for (auto& comp : t->object().components())
      if (&comp->type() == &rigidbodyType && comp->isActiveAndEnabled())
        return static_cast<Rigidbody*>(comp.get());
  return nullptr;
}

// Falls back to the object's position when the collider has no record in a scene.
Vec3 Collider::ClosestPoint(Vec3 p) const {
  auto* s = PhysicsWorld::SceneOf(*this);
  if (!proxy_ || !s) return transform().position();
  // Brings pending changes into the scene before the query, with no time passing. The link is
  // tested again afterwards in case the sync dropped the record.
  s->Sync(0);
  return proxy_ ? s->ClosestPoint(*proxy_, p) : transform().position();
}

void Collider::Changed() {
  // Only a flag, so several setters in a row cost one rebuild. Without a record there is nothing
  // to mark.
  if (proxy_) proxy_->dirty = true;
}

void Collider::OnLive() {
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->Add(*this);
}

void Collider::OnNotLive() {
  // OnFree comes through here as well, possibly after the record is already gone.
  if (!proxy_) return;
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->Remove(*this);
}

void Collider::OnFree() { OnNotLive(); }

// Used for both reading and writing; the checks apply only to reading, after the fields have been
// filled. The shapes call this first and then handle their own fields.
void Collider::Visit(Fields& f) {
  f("isTrigger", isTrigger_)("center", center_)("friction", friction_)("bounciness", bounciness_);
  if (!f.reading()) return;
  if (!Finite(center_)) ThrowFieldError(f.FieldPath("center"), "must be a finite position");
  if (!std::isfinite(friction_) || friction_ < 0)
    ThrowFieldError(f.FieldPath("friction"), "must be 0 or more");
  if (!std::isfinite(bounciness_) || bounciness_ < 0 || bounciness_ > 1)
    ThrowFieldError(f.FieldPath("bounciness"), "must be between 0 and 1");
  // The shapes' own fields are read after this call. That works because it only sets a flag and
  // the rebuild comes later, so they need no Changed of their own.
  Changed();
}

// ---------------------------------------------------------------- shapes

namespace {

// A box may be flat (one axis 0) but not a line or a point, and never negative.
const char* BadBoxSize(Vec3 s) {
  if (!Finite(s) || s.x < 0 || s.y < 0 || s.z < 0) return "sizes must be finite and not negative";
  // Counts the flat axes: (2, 0, 3) has one and passes, (2, 0, 0) has two and is refused.
  int zeros = (s.x == 0) + (s.y == 0) + (s.z == 0);
  return zeros > 1 ? "a box needs a size above 0 on at least two axes" : nullptr;
}

}  // namespace

void BoxCollider::SetSize(Vec3 s) {
  // A refused size leaves the old one in place, as in the other logging setters below.
  if (const char* why = BadBoxSize(s))
    return Log::Error(Str("BoxCollider.size ", Show(s), ": ", why, " (", object().Path(), ")"));
  size_ = s;
  Changed();
}

void BoxCollider::Visit(Fields& f) {
  Collider::Visit(f);
  f("size", size_);
  if (f.reading())
    if (const char* why = BadBoxSize(size_))
      ThrowFieldError(f.FieldPath("size"), Str(Show(size_), ": ", why));
}

void SphereCollider::SetRadius(float r) {
  // Written as !(r > 0) so that NaN fails along with 0 and negatives; infinity needs the second
  // test.
  if (!(r > 0) || !std::isfinite(r))
    return Log::Error(Str("SphereCollider.radius ", r, " must be above 0 (", object().Path(), ")"));
  radius_ = r;
  Changed();
}

void SphereCollider::Visit(Fields& f) {
  Collider::Visit(f);
  f("radius", radius_);
  if (f.reading() && (!(radius_ > 0) || !std::isfinite(radius_)))
    ThrowFieldError(f.FieldPath("radius"), Str(radius_, ": must be above 0"));
}

void CapsuleCollider::SetRadius(float r) {
  if (!(r > 0) || !std::isfinite(r))
    return Log::Error(Str("CapsuleCollider.radius ", r, " must be above 0 (", object().Path(), ")"));
  radius_ = r;
  Changed();
}

void CapsuleCollider::SetHeight(float h) {
  // Unlike the radius, a height of 0 is accepted. It is not compared with the radius, so the two
  // can be set in either order.
  if (!(h >= 0) || !std::isfinite(h))
    return Log::Error(Str("CapsuleCollider.height ", h, " must be 0 or more (", object().Path(), ")"));
  height_ = h;
  Changed();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2)
    return Log::Error(Str("CapsuleCollider.direction ", axis, " must be 0, 1 or 2 (", object().Path(), ")"));
  direction_ = axis;
  Changed();
}

void CapsuleCollider::Visit(Fields& f) {
  Collider::Visit(f);
  f("radius", radius_)("height", height_)("direction", direction_);
  if (!f.reading()) return;
  if (!(radius_ > 0) || !std::isfinite(radius_))
    ThrowFieldError(f.FieldPath("radius"), Str(radius_, ": must be above 0"));
  if (!(height_ >= 0) || !std::isfinite(height_))
    ThrowFieldError(f.FieldPath("height"), Str(height_, ": must be 0 or more"));
  if (direction_ < 0 || direction_ > 2)
    ThrowFieldError(f.FieldPath("direction"), "must be 0 (X), 1 (Y) or 2 (Z)");
}

namespace {

// Why a mesh cannot be used, with the field at fault; empty when it is fine.
std::pair<const char*, std::string> BadMesh(const std::vector<Vec3>& v, const std::vector<int>& t) {
  // The checks run in this order and the first failure is reported. Seven indices fail the
  // multiple-of-3 test before any vertex is looked at.
  if (t.empty()) return {"triangles", "a mesh needs at least one triangle"};
  if (t.size() % 3 != 0) return {"triangles", Str("has ", t.size(), " indices, not a multiple of 3")};
  for (size_t i = 0; i < v.size(); ++i)
    if (!Finite(v[i])) return {"vertices", Str("vertex ", i, " is not finite")};
  // With 4 vertices, indices 0 to 3 pass. Repeated indices within a triangle are not looked for.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] < 0 || t[i] >= static_cast<int>(v.size()))
      return {"triangles", Str("index ", t[i], " at ", i, " is outside the ", v.size(), " vertices")};
  // Callers test the field name: null means the mesh passed.
  return {nullptr, {}};
}

}  // namespace

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  Changed();
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  // Checked before anything is moved into the members, so a refused mesh leaves the old one whole.
  auto [field, why] = BadMesh(vertices, triangles);
  if (field) {
    Log::Error(Str("MeshCollider.", field, ": ", why, " (", object().Path(), ")"));
    return false;
  }
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  Changed();
  return true;
}

void MeshCollider::Visit(Fields& f) {
  Collider::Visit(f);
  f("convex", convex_)("vertices", vertices_)("triangles", triangles_);
  if (!f.reading()) return;
  // Runs once both lists are read, since the indices can only be checked against the full vertex
  // list. An empty triangle list is an error here too.
  auto [field, why] = BadMesh(vertices_, triangles_);
  if (field) ThrowFieldError(f.FieldPath(field), why);
}

AMPERE_COMPONENT(BoxCollider);
AMPERE_COMPONENT(SphereCollider);
AMPERE_COMPONENT(CapsuleCollider);
AMPERE_COMPONENT(MeshCollider);

}  // namespace ampere
