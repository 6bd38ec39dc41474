// One physics step in slices when a kinematic body moves or turns far within it, whatever moves it (a
// behaviour, an animator, its transform): a maze turned fast would otherwise jump its walls past small balls
// between two steps. Each slice moves the kinematic bodies a share of the way, so the solver sees walls that
// sweep. Slow bodies cost nothing: a step slices only while one travels further than maxKinematicSweep.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"

namespace ampere {

// Whether a dynamic body's bounds meet the space a kinematic body of this bounding sphere sweeps
// between the two centres. Its own ancestors do not count: a kinematic part carried by a dynamic
// body moves with it and pushes nothing of its own.
bool PhysicsScene::DynamicBodyNear(const BodyProxy& kinematic, const btVector3& from, const btVector3& to,
                                   btScalar radius) {
  struct Finder : btBroadphaseAabbCallback {
    const Transform* self = nullptr;
    bool found = false;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      auto* b = btRigidBody::upcast(o);
      if (!b || b->isStaticOrKinematicObject()) return true;
      auto* info = static_cast<ObjectInfo*>(b->getUserPointer());
      const Transform* carrier = info && info->body ? &info->body->rb->transform() : nullptr;
      for (const Transform* t = self->parent(); t && carrier; t = t->parent())
        if (t == carrier) return true;
      found = true;
      return false;
    }
  } finder;
  finder.self = &kinematic.rb->transform();
  btVector3 pad(radius, radius, radius);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  broadphase.aabbTest(lo - pad, hi + pad, finder);
  return finder.found;
}

void PhysicsScene::StepSwept(float dt) {
  struct Sweep {
    btRigidBody* body;
    btTransform from, to;
  };
  std::vector<Sweep> sweeps;
  float worst = 0;
  for (auto& owned : bodies) {
    BodyProxy& bp = *owned;
    if (!bp.inWorld || !bp.builtKinematic || !bp.bt->getCollisionShape()) continue;
    btRigidBody& b = *bp.bt;
    const btTransform& from = b.getInterpolationWorldTransform();
    const btTransform& to = b.getWorldTransform();
    btVector3 centre;
    btScalar radius;
    b.getCollisionShape()->getBoundingSphere(centre, radius);
    float turn = from.getRotation().angleShortestPath(to.getRotation());
    float travel = (to.getOrigin() - from.getOrigin()).length() + turn * (radius + centre.length());
    if (!std::isfinite(travel) || travel <= maxKinematicSweep) continue;
    if (!DynamicBodyNear(bp, from * centre, to * centre, radius))
      continue;  // nothing to push: one plain step
    sweeps.push_back({&b, from, to});
    worst = std::max(worst, travel);
  }
  int slices =
      sweeps.empty() ? 1 : std::min(kMaxSweepSlices, static_cast<int>(std::ceil(worst / maxKinematicSweep)));
  if (slices <= 1) {
    dyn.stepSimulation(dt, 0, dt);
    return;
  }
  float slice = dt / static_cast<float>(slices);
  for (int i = 1; i <= slices; ++i) {
    btScalar t = static_cast<btScalar>(i) / static_cast<btScalar>(slices);
    for (Sweep& s : sweeps) {
      btTransform at;
      at.setOrigin(s.from.getOrigin().lerp(s.to.getOrigin(), t));
      at.setRotation(s.from.getRotation().slerp(s.to.getRotation(), t));
      s.body->setWorldTransform(i == slices ? s.to : at);
    }
    dyn.stepSimulation(slice, 0, slice);
  }
}

}  // namespace ampere
