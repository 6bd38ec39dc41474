/*
 * Connects the engine's system phases and the static Physics calls to the PhysicsScene that does
 * the work. The fixed step phase advances the simulation, and the contacts phase then delivers
 * what was recorded and removes fallen objects. Settings are changed directly on the scene,
 * together with whatever must be refreshed for them to take hold. The Physics functions forward to
 * the current world's system and fall back to fixed answers when there is none.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_settings.h"

namespace ampere {

PhysicsWorld::PhysicsWorld(World& world)
    : System({Phase::FixedStep, Phase::Contacts}), scene_(std::make_unique<PhysicsScene>(world)) {
  // Calls back into this object, so scene_ must already exist; the initializer list sees to that.
  LoadPhysicsSettings(*this, world.assetDir() / "config" / "physics.json");
}
// Defined here because the header only declares PhysicsScene, and unique_ptr needs the full type
// to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World* world) { return world ? world->GetSystem<PhysicsWorld>() : nullptr; }
PhysicsWorld* PhysicsWorld::Current() { return Of(World::current()); }
PhysicsScene* PhysicsWorld::SceneOf(const Component& c) {
  PhysicsWorld* pw = Of(c.object().world());
  return pw ? &pw->scene() : nullptr;
}

void PhysicsWorld::Run(Phase phase, float dt) {
  if (phase == Phase::FixedStep)
    scene_->Step(dt);
  else {
    // Contacts go out first, so an object that fell can still hear of its last ones before
    // RemoveFallen destroys it.
    scene_->DeliverContacts();
    scene_->RemoveFallen();
  }
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit) {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, int layerMask,
                                                   bool hitTriggers) {
  return scene_->OverlapSphere(centre, radius, layerMask, hitTriggers);
}

// A step of 0 makes Sync take over changed transforms without consuming pending moves, advancing
// glides or applying forces, which stay for the next real step.
void PhysicsWorld::SyncTransforms() { scene_->Sync(0); }

Vec3 PhysicsWorld::gravity() const { return scene_->gravity; }

// Bullet keeps gravity per body as well as per world, so each body's properties are applied again.
// Sleeping bodies are woken, or they would hang where they are under the new pull.
void PhysicsWorld::SetGravity(Vec3 g) {
  scene_->gravity = g;
  scene_->dyn.setGravity(ToBt(g));
  for (auto& bp : scene_->bodies) {
    scene_->ApplyBodyProps(*bp);
    bp->bt->activate(true);
  }
}

// Keeps the matrix symmetric: ignoring 8 and 10 clears bit 10 in row 8 and bit 8 in row 10.
// Numbers outside 0 to 31 change nothing, as they would index past the rows and overshift the
// mask.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (ignore)
      scene_->collide[x] &= ~(1u << y);
    else
      scene_->collide[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  // Pairs already found keep their filter decision; rebuild so the matrix applies at once.
  for (auto& cp : scene_->colliders) cp->dirty = true;
}

// Out-of-range layers count as not ignored, in line with the setter, which stores nothing for
// them.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !scene_->LayersCollide(a, b);
}

bool PhysicsWorld::queriesHitTriggers() const { return scene_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool on) { scene_->queriesHitTriggers = on; }
void PhysicsWorld::SetSolverIterations(int n) {
  // At least one iteration, so zero or a negative count cannot switch the solver off.
  scene_->dyn.getSolverInfo().m_numIterations = std::max(1, n);
}
long long PhysicsWorld::stepCount() const { return scene_->steps; }

AMPERE_SYSTEM(PhysicsWorld);

// ---------------------------------------------------------------- facade

namespace {

// An explicit choice in the query overrides the world's setting; only UseGlobal reads it.
bool HitTriggers(PhysicsWorld& pw, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? pw.queriesHitTriggers()
                                                 : q == QueryTriggerInteraction::Collide;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  auto* pw = PhysicsWorld::Current();
  return pw && pw->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*pw, triggers), &hit);
}

// Answers only whether something was hit: the null pointer asks for no details.
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  auto* pw = PhysicsWorld::Current();
  return pw && pw->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*pw, triggers), nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  auto* pw = PhysicsWorld::Current();
  return pw ? pw->OverlapSphere(centre, radius, layerMask, HitTriggers(*pw, triggers))
            : std::vector<Collider*>{};
}

// Without a current world this gives the usual downward pull rather than zero.
Vec3 Physics::gravity() {
  auto* pw = PhysicsWorld::Current();
  return pw ? pw->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 g) {
  if (auto* pw = PhysicsWorld::Current()) pw->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (auto* pw = PhysicsWorld::Current()) pw->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  auto* pw = PhysicsWorld::Current();
  return pw && pw->GetIgnoreLayerCollision(a, b);
}

// Without a current world the answer is true, while SetQueriesHitTriggers then does nothing.
bool Physics::queriesHitTriggers() {
  auto* pw = PhysicsWorld::Current();
  return !pw || pw->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool on) {
  if (auto* pw = PhysicsWorld::Current()) pw->SetQueriesHitTriggers(on);
}

void Physics::SyncTransforms() {
  if (auto* pw = PhysicsWorld::Current()) pw->SyncTransforms();
}

// Both accessors give null for a hit without a collider, so a default RaycastHit can be asked.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// These return references and do not check, so collider must be set.
Object& Collision::gameObject() const { return collider->object(); }
Transform& Collision::transform() const { return collider->transform(); }

}  // namespace ampere
