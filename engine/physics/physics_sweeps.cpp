// One physics step in slices when a kinematic body that asks for it moves or turns far within it: a maze
// turned fast by a finger would otherwise jump its walls past small balls between two steps. Each slice moves
// the kinematic bodies a share of the way, so the solver sees walls that sweep.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_scene.h"

namespace ampere {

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
    if (!bp.rb || !bp.rb->sweepWhenFast()) continue;
    btRigidBody& b = *bp.bt;
    const btTransform& from = b.getInterpolationWorldTransform();
    const btTransform& to = b.getWorldTransform();
    btVector3 centre;
    btScalar radius;
    b.getCollisionShape()->getBoundingSphere(centre, radius);
    float turn = from.getRotation().angleShortestPath(to.getRotation());
    float travel = (to.getOrigin() - from.getOrigin()).length() + turn * (radius + centre.length());
    if (!std::isfinite(travel) || travel <= maxKinematicSweep) continue;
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
