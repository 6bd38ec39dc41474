#pragma once
// The constraint solver of our worlds: Bullet's sequential impulse solver with its contact rows
// worked four lanes at a time where the processor has SSE2. The Bullet we link is built
// without its own vector rows, and the rows are a fifth of a step in a busy pile.
#include <btBulletDynamicsCommon.h>

namespace ampere {

class ContactSolver final : public btSequentialImpulseConstraintSolver {
 public:
  ContactSolver();

  // The row functions this solver works with (Bullet's own where there is no SSE2).
  struct Rows {
    btSingleConstraintRowSolver generic, lowerLimit, split;
  };
  static Rows rows();

 protected:
  // Bullet picks its row functions again here whenever the solver mode changes; ours follow.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                        btPersistentManifold** manifolds, int numManifolds,
                                        btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  void Install();
};

}  // namespace ampere
