/*
 * Keeps a body's settings in the component and passes its motion on to its Bullet record, reached
 * through `proxy_`. Settings are stored first and then announced to the scene through `Changed`,
 * so they can be set with no record. Velocities go straight to Bullet, while moves and forces are
 * left in the record for the physics step. With no record, motion calls do nothing and velocities
 * read as zero.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/constraints_codec.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"

namespace ampere {

using math::Finite;

// `structure` is true when the kinematic flag may have changed, false for plain value changes.
void Rigidbody::Changed(bool structure) {
  if (!proxy_) return;
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->BodyChanged(*this, structure);
}

void Rigidbody::SetMass(float mass) {
  // Written as `!(mass > 0)` because NaN fails every comparison and would slip past `mass <= 0`;
  // infinity needs the second test.
  if (!(mass > 0) || !std::isfinite(mass))
    return Log::Error(Str("Rigidbody.mass ", mass, " must be above 0 (", object().Path(), ")"));
  mass_ = mass;
  Changed(false);
}

void Rigidbody::SetDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag))
    return Log::Error(Str("Rigidbody.drag ", drag, " must be 0 or more"));
  drag_ = drag;
  Changed(false);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag))
    return Log::Error(Str("Rigidbody.angularDrag ", drag, " must be 0 or more"));
  angularDrag_ = drag;
  Changed(false);
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  Changed(false);
}

void Rigidbody::SetIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  Changed(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  Changed(false);
}

Vec3 Rigidbody::velocity() const { return proxy_ ? FromBt(proxy_->bt->getLinearVelocity()) : Vec3{0, 0, 0}; }

void Rigidbody::SetVelocity(Vec3 v) {
  if (!proxy_ || !Finite(v)) return;
  // The factor scales each axis, so a locked one stays still: (3, 4, 0) with factor (1, 0, 1)
  // gives (3, 0, 0).
  proxy_->bt->setLinearVelocity(ToBt(v) * proxy_->bt->getLinearFactor());
  proxy_->velocityGiven = true;
  // A zero velocity wakes nothing, so `Stop` leaves a sleeping body asleep.
  if (glm::length(v) > 0) proxy_->bt->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return proxy_ ? FromBt(proxy_->bt->getAngularVelocity()) : Vec3{0, 0, 0};
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!proxy_ || !Finite(w)) return;
  proxy_->bt->setAngularVelocity(ToBt(w) * proxy_->bt->getAngularFactor());
  proxy_->spinGiven = true;
  if (glm::length(w) > 0) proxy_->bt->activate(true);
}

Vec3 Rigidbody::position() const {
  // Differing versions mean the transform and the record no longer describe the same pose; the
  // transform's is returned.
  if (!proxy_ || transform().poseVersion() != proxy_->poseVersion) return transform().position();
  // Bullet's pose includes the `principal` offset; its inverse takes it off. Unrotated, a Bullet
  // origin of (0, 6, 0) with offset (0, 1, 0) gives (0, 5, 0).
  return FromBt((proxy_->bt->getWorldTransform() * proxy_->principal.inverse()).getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!proxy_ || transform().poseVersion() != proxy_->poseVersion) return transform().rotation();
  return glm::normalize(
      FromBt((proxy_->bt->getWorldTransform() * proxy_->principal.inverse()).getRotation()));
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!proxy_ || !Finite(p)) return;
  // There is one slot, so a later call before the step replaces the earlier target.
  proxy_->hasMove = true;
  proxy_->movePosition = p;
}

void Rigidbody::MoveRotation(Quat q) {
  // Refuses a zero quaternion, which holds no rotation, and NaN.
  if (!proxy_ || !(glm::length(q) > 0)) return;
  proxy_->hasTurn = true;
  proxy_->moveRotation = glm::normalize(q);
}

bool Rigidbody::IsSleeping() const {
  return proxy_ && !isKinematic_ && proxy_->bt->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!proxy_ || isKinematic_) return;
  // Velocities are cleared first, or the body would resume its old motion on waking.
  proxy_->bt->setLinearVelocity({0, 0, 0});
  proxy_->bt->setAngularVelocity({0, 0, 0});
  proxy_->bt->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (proxy_) proxy_->bt->activate(true);
}

namespace {

// Forces add up in the list, each with its own mode; those for a kinematic body or with non-finite
// vectors are dropped silently.
void Queue(BodyProxy* bp, PendingForce f) {
  if (!bp || bp->rb->isKinematic() || !Finite(f.value) || !Finite(f.point)) return;
  bp->forces.push_back(f);
}

}  // namespace

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  Queue(proxy_.get(), {PendingForce::Kind::Force, force, {}, 0, 0, mode});
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  Queue(proxy_.get(), {PendingForce::Kind::Torque, torque, {}, 0, 0, mode});
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  Queue(proxy_.get(), {PendingForce::Kind::ForceAt, force, position, 0, 0, mode});
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // `Queue` checks only the two vectors, so the plain numbers are checked here.
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
  // The strength travels in x, not as a direction: 500 becomes (500, 0, 0).
  Queue(proxy_.get(),
        {PendingForce::Kind::Explosion, {force, 0, 0}, position, radius, upwardsModifier, mode});
}

void Rigidbody::OnLive() {
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->Add(*this);
}

void Rigidbody::OnNotLive() {
  // Also lets `OnFree` repeat this call harmlessly once the record is gone.
  if (!proxy_) return;
  if (auto* s = PhysicsWorld::SceneOf(*this)) s->Remove(*this);
}

void Rigidbody::OnFree() { OnNotLive(); }

void Rigidbody::Visit(Fields& f) {
  f("mass", mass_)("drag", drag_)("angularDrag", angularDrag_)("useGravity", useGravity_)(
      "isKinematic", isKinematic_)("constraints", constraints_);
  if (!f.reading()) return;
  // Reading fills the fields directly, bypassing the setters, so their limits are enforced again;
  // a bad value throws before the scene is told.
  if (!(mass_ > 0) || !std::isfinite(mass_))
    ThrowFieldError(f.FieldPath("mass"), Str(mass_, ": must be above 0"));
  if (!(drag_ >= 0) || !std::isfinite(drag_))
    ThrowFieldError(f.FieldPath("drag"), Str(drag_, ": must be 0 or more"));
  if (!(angularDrag_ >= 0) || !std::isfinite(angularDrag_))
    ThrowFieldError(f.FieldPath("angularDrag"), Str(angularDrag_, ": must be 0 or more"));
  Changed(true);
}

AMPERE_COMPONENT(Rigidbody);

}  // namespace ampere
