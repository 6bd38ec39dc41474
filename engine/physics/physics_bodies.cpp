// Bodies: the Bullet body of a Rigidbody, its shape (one collider or a compound of them) and the
// props it takes from the component.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

// Bodies slower than this (m/s, rad/s) for a while fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.5f;

// Volume of a built shape, for sharing a body's mass among its colliders.
float Volume(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.18879f * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& c = static_cast<const btCapsuleShape&>(shape);
      float r = c.getRadius();
      return 3.14159f * r * r * (2 * c.getHalfHeight()) + 4.18879f * r * r * r;
    }
    default: {
      btVector3 lo, hi;
      shape.getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 d = hi - lo;
      return d.x() * d.y() * d.z();
    }
  }
}

}  // namespace

void PhysicsScene::RebuildBody(BodyProxy& bp) {
  btRigidBody& b = *bp.bt;
  // Its centre of mass may move: joints on it are made again in the next sync.
  for (auto& jp : joints)
    if (jp->a == &bp || jp->b == &bp) jp->dirty = true;
  if (bp.inWorld) {
    dyn.removeRigidBody(&b);
    bp.inWorld = false;
  }
  Rigidbody& rb = *bp.rb;
  std::unique_ptr<btCompoundShape> old = std::move(bp.compound);  // its children may still be in use below
  btCollisionShape* shape = BuildBodyShape(bp);
  btTransform placed = PoseOf(rb.transform()) * bp.principal;
  bp.gliding = false;
  b.setWorldTransform(placed);
  b.setInterpolationWorldTransform(placed);
  b.setCollisionShape(shape);
  ApplyBodyKind(bp);
  // A small ball that moves more than its radius in a step is swept, so it cannot pass a wall.
  if (!rb.isKinematic() && bp.solids.size() == 1 && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    btScalar r = static_cast<btSphereShape*>(shape)->getRadius();
    b.setCcdMotionThreshold(r);
    b.setCcdSweptSphereRadius(r * 0.9f);
  } else {
    b.setCcdMotionThreshold(0);
  }
  if (!bp.solids.empty()) {
    b.setFriction(bp.solids[0]->collider->friction());
    b.setRestitution(bp.solids[0]->collider->bounciness());
  }
  bp.info.body = &bp;
  bp.info.single = bp.solids.size() == 1 ? bp.solids[0] : nullptr;
  bp.info.kind = rb.isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
  bp.info.layer = rb.object().layer();
  bp.info.trigger = false;
  for (auto* t : bp.triggers) t->info.kind = bp.info.kind;
  for (auto* s : bp.solids) s->info.kind = bp.info.kind;
  // Mass first: Bullet files a body as static or moving when it is added.
  ApplyBodyProps(bp);
  dyn.addRigidBody(&b);
  bp.inWorld = true;
  if (const btBroadphaseProxy* p = b.getBroadphaseHandle()) bp.placedBottom = p->m_aabbMin.y();
  ApplyBodyProps(bp);
  b.activate(true);
  bp.structureDirty = false;
}

btCollisionShape* PhysicsScene::BuildBodyShape(BodyProxy& bp) {
  Object& bo = bp.rb->object();
  std::sort(bp.solids.begin(), bp.solids.end(),
            [](auto* x, auto* y) { return x->collider->sequence() < y->collider->sequence(); });
  bp.principal.setIdentity();
  bp.unitInertia.setZero();
  if (bp.solids.empty()) return &bp.empty;
  if (bp.solids.size() == 1 && &bp.solids[0]->collider->object() == &bo &&
      bp.solids[0]->collider->center() == Vec3{0, 0, 0}) {
    bp.solids[0]->childIndex = 0;
    bp.solids[0]->localToBody.setIdentity();
    bp.solids[0]->localToObject.setIdentity();
    return bp.solids[0]->shape.get();
  }
  BuildCompound(bp);
  return bp.compound.get();
}

void PhysicsScene::BuildCompound(BodyProxy& bp) {
  btTransform bodyPose = PoseOf(bp.rb->transform());
  bp.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bp.solids.size()));
  for (size_t i = 0; i < bp.solids.size(); ++i) {
    ColliderProxy* cp = bp.solids[i];
    cp->localToObject = bodyPose.inverse() * WorldTransformOf(*cp);
    cp->childIndex = static_cast<int>(i);
    bp.compound->addChildShape(cp->localToObject, cp->shape.get());
  }
  CentreOnPrincipalAxes(bp);
  bp.compound->recalculateLocalAabb();
}

void PhysicsScene::CentreOnPrincipalAxes(BodyProxy& bp) {
  std::vector<btScalar> masses;
  float total = 0;
  for (ColliderProxy* cp : bp.solids) {
    masses.push_back(std::max(Volume(*cp->shape), 1e-9f));
    total += masses.back();
  }
  for (auto& m : masses) m /= total;
  // The body turns about the colliders' centre of mass, on their principal axes.
  bp.principal.setIdentity();
  bp.compound->calculatePrincipalAxisTransform(masses.data(), bp.principal, bp.unitInertia);
  if (!std::isfinite(bp.principal.getOrigin().length2()) ||
      !std::isfinite(bp.principal.getRotation().length2()))
    bp.principal.setIdentity();
  btTransform toBody = bp.principal.inverse();
  for (size_t i = 0; i < bp.solids.size(); ++i) {
    ColliderProxy* cp = bp.solids[i];
    cp->localToBody = toBody * cp->localToObject;
    bp.compound->updateChildTransform(static_cast<int>(i), cp->localToBody, false);
  }
}

// Kinematic or dynamic: the collision flags, and the activation a body of that kind keeps.
void PhysicsScene::ApplyBodyKind(BodyProxy& bp) {
  btRigidBody& b = *bp.bt;
  bool kinematic = bp.rb->isKinematic();
  if (kinematic != bp.builtKinematic) {
    if (kinematic || !bp.velocityGiven) b.setLinearVelocity({0, 0, 0});
    if (kinematic || !bp.spinGiven) b.setAngularVelocity({0, 0, 0});
    b.clearForces();
  }
  int flags = b.getCollisionFlags();
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                    : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  b.setCollisionFlags(flags);
  if (kinematic)
    b.forceActivationState(DISABLE_DEACTIVATION);
  else if (bp.builtKinematic || b.getActivationState() == DISABLE_DEACTIVATION)
    b.forceActivationState(ACTIVE_TAG);
  bp.builtKinematic = kinematic;
}

void PhysicsScene::ApplyBodyProps(BodyProxy& bp) {
  btRigidBody& b = *bp.bt;
  Rigidbody& rb = *bp.rb;
  if (rb.isKinematic()) {
    b.setMassProps(0, {0, 0, 0});
  } else {
    float m = rb.mass();
    btVector3 inertia(0, 0, 0);
    if (bp.compound)
      inertia = bp.unitInertia * m;
    else if (b.getCollisionShape() && b.getCollisionShape() != &bp.empty)
      b.getCollisionShape()->calculateLocalInertia(m, inertia);
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(inertia[i]) || inertia[i] <= 0) inertia[i] = 0.1f * m;  // a ball of radius 0.5
    b.setMassProps(m, inertia);
    // A body as heavy about every axis (a ball, a cube) turns with no gyroscopic torque: Bullet's
    // implicit step of it costs a matrix solve per body and step for nothing.
    bool round = inertia.x() == inertia.y() && inertia.y() == inertia.z();
    int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    b.setFlags(round ? b.getFlags() & ~gyro : b.getFlags() | gyro);
  }
  b.updateInertiaTensor();
  // Drag is per second: v' = v / (1 + drag dt) ~ v e^(-drag dt), whatever Bullet's own scale.
  b.setDamping(1 - std::exp(-std::max(0.0f, rb.drag())), 1 - std::exp(-std::max(0.0f, rb.angularDrag())));
  int flags = b.getFlags();
  if (!rb.isKinematic() && rb.useGravity()) {
    b.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(gravity));
  } else {
    b.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity({0, 0, 0});
  }
  auto c = rb.constraints();
  using RC = RigidbodyConstraints;
  b.setLinearFactor({Has(c, RC::FreezePositionX) ? 0.0f : 1.0f, Has(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                     Has(c, RC::FreezePositionZ) ? 0.0f : 1.0f});
  b.setAngularFactor({Has(c, RC::FreezeRotationX) ? 0.0f : 1.0f, Has(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                      Has(c, RC::FreezeRotationZ) ? 0.0f : 1.0f});
  // Bullet filters forces through the factors but not the velocity a body already has.
  b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
  b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

}  // namespace ampere
