#pragma once
// The physics system of one world: a Bullet dynamics world that mirrors the live bodies and
// colliders, steps at the fixed step (FixedStep phase), writes poses back to transforms and
// records trigger and collision contacts (enter, stay every step, exit), which behaviours hear
// of in the Contacts phase that follows each step.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace ampere {

class World;
class Component;
class Collider;
class Rigidbody;
struct RaycastHit;
struct PhysicsScene;

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The physics of a world (null when the world has none).
  static PhysicsWorld* Of(World* world);
  // The physics scene a component's object lives in (null when its world has no physics).
  static PhysicsScene* SceneOf(const Component& component);
  static PhysicsWorld* Current();

  void Run(Phase phase, float dt) override;

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
               RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask, bool hitTriggers);
  void SyncTransforms();

  Vec3 gravity() const;
  void SetGravity(Vec3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool on);
  // Solver iterations per step (default 10).
  void SetSolverIterations(int n);
  long long stepCount() const;

  PhysicsScene& scene() { return *scene_; }

 private:
  std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace ampere
