#pragma once
// The Bullet world of a physics scene. Bullet decides as ever which islands of bodies sleep,
// but the awake ones are solved in one group, with only the manifolds that push: touching
// points between bodies that respond (never a trigger's), without sorting them by island
// first. In a busy pile (one island that never sleeps) the sort and the empty manifolds of
// neighbours that do not touch were a tenth of the step.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ampere {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);

 protected:
  void solveConstraints(btContactSolverInfo& info) override;

 private:
  std::vector<char> awakeIslands_;
  std::vector<btCollisionObject*> bodies_;
  std::vector<btPersistentManifold*> manifolds_;
};

}  // namespace ampere
