// Forces queued on a body, applied at the start of the physics step they act in.
#include <cmath>

#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

// The body's point nearest to `p` over all its colliders; its centre of mass without any.
Vec3 ClosestOnBody(const PhysicsScene& s, const BodyProxy& bp, Vec3 p, bool* inside) {
  // With no colliders the loops below never run, so this centre of mass is the answer and `inside`
  // ends up false, as the distance stays infinite.
  Vec3 best = FromBt(bp.bt->getCenterOfMassPosition());
  float bestDist = INFINITY;
  *inside = false;
  auto consider = [&](const ColliderProxy* cp) {
    Vec3 q = s.ClosestPoint(*cp, p);
    float d = glm::length(q - p);
    if (d < bestDist) {
      bestDist = d;
      best = q;
    }
  };
  for (auto* cp : bp.solids) consider(cp);
  for (auto* cp : bp.triggers) consider(cp);
  *inside = bestDist < 1e-6f;
  return best;
}

}  // namespace

void PhysicsScene::ApplyForces(BodyProxy& bp) {
  if (bp.forces.empty()) return;
  // The queue is emptied before the test below, so forces queued on a kinematic body are dropped
  // instead of piling up until it turns dynamic.
  std::vector<PendingForce> forces = std::move(bp.forces);
  bp.forces.clear();
  btRigidBody& b = *bp.bt;
  if (bp.builtKinematic || !bp.inWorld) return;
  float m = bp.rb->mass();
  btVector3 com = b.getCenterOfMassPosition();
  auto linear = [&](btVector3 f, const btVector3* rel, ForceMode mode) {
    bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Bullet divides by mass later, so multiplying here cancels it: acceleration 3 on mass 2
    // becomes force 6, which again gives 3.
    if (scaled) f *= m;
    bool over = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    if (rel) {
      if (over)
        b.applyForce(f, *rel);
      else
        b.applyImpulse(f, *rel);
    } else {
      if (over)
        b.applyCentralForce(f);
      else
        b.applyCentralImpulse(f);
    }
  };
  for (auto& f : forces) {
    switch (f.kind) {
      case PendingForce::Kind::Force: linear(ToBt(f.value), nullptr, f.mode); break;
      case PendingForce::Kind::ForceAt: {
        // Bullet wants the offset from the centre of mass, not a world point.
        btVector3 rel = ToBt(f.point) - com;
        linear(ToBt(f.value), &rel, f.mode);
        break;
      }
      case PendingForce::Kind::Torque: {
        btVector3 t = ToBt(f.value);
        switch (f.mode) {
          case ForceMode::Force: b.applyTorque(t); break;
          case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
          // Mass-independent torques change the spin directly.
          case ForceMode::Acceleration:
            // Writing the velocity bypasses inertia, so the angular factor must be applied by hand
            // to keep frozen axes still. A value of 10 with a step of 0.02 adds 0.2 rad/s.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor() * stepDt);
            break;
          case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
        }
        break;
      }
      case PendingForce::Kind::Explosion: {
        bool inside = false;
        Vec3 at = ClosestOnBody(*this, bp, f.point, &inside);
        // Lowering the centre tilts the push upwards; reach and falloff still use the distance
        // from the real point.
        Vec3 centre = f.point - Vec3{0, f.upwards, 0};
        float dist = inside ? 0.0f : glm::length(at - f.point);
        if (f.radius > 0 && dist > f.radius) break;
        Vec3 dir = at - centre;
        // When the nearest point coincides with the centre, the direction comes from the centre of
        // mass, and failing that is straight up.
        if (glm::length(dir) < 1e-5f) dir = FromBt(com) - centre;
        dir = glm::length(dir) < 1e-5f ? Vec3{0, 1, 0} : glm::normalize(dir);
        // Radius 10 at distance 4 leaves 0.6 of the strength; a radius of zero or less means no
        // limit and no falloff.
        float falloff = f.radius > 0 ? 1 - dist / f.radius : 1;
        btVector3 rel = ToBt(at) - com;
        linear(ToBt(dir * (f.value.x * falloff)), &rel, f.mode);
        break;
      }
    }
  }
  b.activate(true);
}

}  // namespace ampere
