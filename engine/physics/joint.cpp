/*
 * Keeps the settings of joint components and passes changes on to the physics scene. The link is a
 * proxy: setters store a value and mark it dirty, coming live adds the joint to the scene and
 * leaving removes it. Setters log a bad vector and keep the old one, whereas Visit throws. A
 * connected anchor counts as worked out until one is set or loaded.
 */
#include "engine/physics/joint.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/fields.h"

namespace ampere {

void Joint::Changed() {
  // Without a proxy there is nothing to mark; the new values just stay in the fields.
  if (JointProxy* jp = proxy_.get()) jp->dirty = true;
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_.Reset(body);
  // Tells a joint whose named body has since gone, leaving a null reference, from one meant for
  // the world.
  wantsBody_ = body != nullptr;
  // A worked-out anchor belongs to the previous body's frame, so made is cleared; an authored one
  // is kept.
  if (autoConnectedAnchor_)
    if (JointProxy* jp = proxy_.get()) jp->made = false;
  Changed();
}

void Joint::SetAnchor(Vec3 a) {
  if (!math::Finite(a)) return Log::Error(Str("Joint.anchor must be finite (", object().Path(), ")"));
  anchor_ = a;
  Changed();
}

void Joint::SetConnectedAnchor(Vec3 a) {
  if (!math::Finite(a))
    return Log::Error(Str("Joint.connectedAnchor must be finite (", object().Path(), ")"));
  connectedAnchor_ = a;
  autoConnectedAnchor_ = false;
  Changed();
}

void Joint::Break() {
  if (broken_) return;
  // Set even without a proxy, so a joint broken while not live stays marked.
  broken_ = true;
  if (JointProxy* jp = proxy_.get())
    if (auto* s = PhysicsWorld::SceneOf(*this)) s->ReleaseJoint(*jp);
}

bool Joint::holding() const {
  JointProxy* jp = proxy_.get();
  return jp && jp->bt;
}

void Joint::OnLive() {
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->Add(*this);
}

void Joint::OnNotLive() {
  // OnFree comes through here too, possibly with no proxy left to remove.
  if (!proxy_) return;
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->Remove(*this);
}

void Joint::OnFree() { OnNotLive(); }

void Joint::Visit(Fields& f) {
  // Looks for the key itself, since the value alone cannot tell an authored [0, 0, 0] from an
  // absent anchor.
  bool authoredAnchor = f.reading() && f.node().is_object() && f.node().contains("connectedAnchor");
  f("connectedBody", connectedBody_)("anchor", anchor_);
  // A worked-out anchor is not authored: a copy works its own out where it is made.
  if (f.reading() || !autoConnectedAnchor_) f("connectedAnchor", connectedAnchor_);
  f("enableCollision", enableCollision_);
  if (!f.reading()) return;
  if (authoredAnchor) autoConnectedAnchor_ = false;
  if (!math::Finite(anchor_)) ThrowFieldError(f.FieldPath("anchor"), "must be finite");
  if (!math::Finite(connectedAnchor_)) ThrowFieldError(f.FieldPath("connectedAnchor"), "must be finite");
  // Once references resolve: a named body that is there, and a body of our own to hold.
  std::string where = "object \"" + f.context().objectPath + "\"";
  std::string type = typeName();
  // The check runs later, when the context may describe another object, so path and type are
  // captured as copies.
  f.context().validations.push_back([this, where, type] {
    wantsBody_ = connectedBody_.get() != nullptr;
    if (!object().GetComponent<Rigidbody>())
      throw FieldError(where + ": " + type + " needs a Rigidbody on its own object");
  });
  Changed();
}

void HingeJoint::SetAxis(Vec3 a) {
  if (!math::Finite(a) || !(glm::length(a) > 1e-6f))
    return Log::Error(Str("HingeJoint.axis must be a direction (", object().Path(), ")"));
  // Length does not matter: (0, 0, 2) is stored as (0, 0, 1).
  axis_ = glm::normalize(a);
  Changed();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  useLimits_ = true;
  // Either order works: 90 and -30 become min -30 and max 90. Loading rejects a reversed pair
  // instead.
  min_ = std::min(minDegrees, maxDegrees);
  max_ = std::max(minDegrees, maxDegrees);
  Changed();
}

float HingeJoint::angle() const {
  JointProxy* jp = proxy_.get();
  if (!jp || !jp->bt) return 0;
  // Bullet measures in radians, so half pi comes out as 90.
  return static_cast<btHingeConstraint*>(jp->bt.get())->getHingeAngle() * 180 / math::kPi;
}

void HingeJoint::Visit(Fields& f) {
  Joint::Visit(f);
  f("axis", axis_)("useLimits", useLimits_)("minAngle", min_)("maxAngle", max_);
  if (!f.reading()) return;
  if (!math::Finite(axis_) || !(glm::length(axis_) > 1e-6f))
    ThrowFieldError(f.FieldPath("axis"), "must be a direction, not [0, 0, 0]");
  axis_ = glm::normalize(axis_);
  if (!(min_ <= max_)) ThrowFieldError(f.FieldPath("minAngle"), "must not be above maxAngle");
}

AMPERE_COMPONENT(BallJoint);
AMPERE_COMPONENT(HingeJoint);

}  // namespace ampere
