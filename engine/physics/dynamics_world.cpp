/*
 * Solves a step's contacts as one group of awake bodies when the world has no joints, and hands
 * over to Bullet's own solving when it has. Without joints, islands are built, those with an
 * active body are marked, and the marks pick the bodies and manifolds passed to the solver. The
 * member vectors are refilled on each such step and keep their storage in between.
 */
#include "engine/physics/dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace ampere {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // Bullet then leaves the manifolds alone: we pick them below.
  m_islandManager->setSplitIslands(false);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  if (getNumConstraints() > 0) {  // joints go island by island, as Bullet does it
    m_islandManager->setSplitIslands(true);
    // The base class needs the manifolds gathered by island, which the flag switches on; it goes
    // off again for later steps without joints.
    btDiscreteDynamicsWorld::solveConstraints(info);
    m_islandManager->setSplitIslands(false);
    return;
  }
  // The sleeping decisions, and bodies woken by kinematic ones that touch them.
  m_islandManager->buildIslands(m_dispatcher1, this);
  // An island is solved when any of its bodies is awake, every body of it then.
  awakeIslands_.assign(static_cast<size_t>(m_islandManager->getUnionFind().getNumElements()), 0);
  // A negative tag means no island; -1 stands for that and for a tag outside the marks, so the
  // result must be checked before indexing.
  auto islandOf = [this](const btCollisionObject* o) {
    int tag = o->getIslandTag();
    return tag >= 0 && tag < static_cast<int>(awakeIslands_.size()) ? tag : -1;
  };
  auto dynamic = [](const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); };
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (int island = islandOf(b); dynamic(b) && b->isActive() && island >= 0) awakeIslands_[island] = 1;
  }
  auto awake = [&](int island) { return island >= 0 && awakeIslands_[island]; };
  bodies_.clear();
  // This needs a second pass, because a sleeping body may come before the awake one that marks its
  // island: with body 0 asleep and body 1 awake in island 4, both are taken.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (dynamic(b) && awake(islandOf(b))) bodies_.push_back(b);
  }
  manifolds_.clear();
  for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!m_dispatcher1->needsResponse(a, b)) continue;
    // A fixed object has no island, so with tags -1 and 4 the other body's island 4 decides.
    if (!awake(islandOf(a) >= 0 ? islandOf(a) : islandOf(b))) continue;
    manifolds_.push_back(m);
  }
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
  // An empty group is skipped, yet prepareSolve and allSolved still run as a pair. The joint list
  // is null because the branch above takes the steps that have joints.
  if (!bodies_.empty() || !manifolds_.empty())
    m_constraintSolver->solveGroup(bodies_.data(), static_cast<int>(bodies_.size()), manifolds_.data(),
                                   static_cast<int>(manifolds_.size()), nullptr, 0, info, m_debugDrawer,
                                   m_dispatcher1);
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

}  // namespace ampere
