#pragma once
// Inside the physics system: the Bullet world and the records that tie bodies and colliders to
// it. Only engine/physics includes this (it brings in Bullet).
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_solver.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace ampere {

class World;
class Object;
class Behaviour;
struct BodyProxy;
struct ColliderProxy;

enum class BodyKind { Static, Kinematic, Dynamic };

// Carried by every Bullet collision object in its user pointer.
struct ObjectInfo {
  BodyProxy* body = nullptr;        // the body this object is or follows; null when static
  ColliderProxy* single = nullptr;  // the collider, when the object holds exactly one
  BodyKind kind = BodyKind::Static;
  bool trigger = false;
  int layer = 0;
};

// The records below point at their components for the length of the component's life: the
// component's OnNotLive and OnFree take the record away, and `owner` tells a late reader.
struct ColliderProxy {
  Collider* collider = nullptr;
  Handle owner;  // the collider's handle
  Collider* live() const { return HandleTable::Resolve(owner) ? collider : nullptr; }
  BodyProxy* body = nullptr;  // owner as last built
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btVector3> meshVertices;  // scaled
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionObject> own;  // standalone object: static colliders and triggers
  ObjectInfo info;
  bool dirty = true;
  bool concave = false;
  unsigned long long poseVersion = ~0ull;
  int layer = 0;
  Vec3 builtScale{1, 1, 1};
  btTransform localToBody;    // compound children: in the body's (centre of mass) frame
  btTransform localToObject;  // the same in the body object's frame
  int childIndex = -1;
  long long listenStep = -1;  // the step `listens` was worked out for
  bool listens = false;       // a behaviour would hear of its contacts
};

struct PendingForce {
  enum class Kind { Force, Torque, ForceAt, Explosion } kind;
  Vec3 value{0, 0, 0};
  Vec3 point{0, 0, 0};
  float radius = 0;
  float upwards = 0;
  ForceMode mode = ForceMode::Force;
};

struct BodyProxy {
  Rigidbody* rb = nullptr;
  Handle owner;  // the body's handle
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderProxy*> solids;    // in compound child order
  std::vector<ColliderProxy*> triggers;  // standalone triggers that follow the body
  ObjectInfo info;
  bool structureDirty = true;
  bool inWorld = false;
  bool builtKinematic = false;
  // The bottom of the body where it was placed: a kinematic body counts towards the world's
  // floor there, so a driven body that falls for ever (a phone off its track) does not take the
  // floor down with it.
  float placedBottom = 0;
  unsigned long long poseVersion = ~0ull;
  bool hasMove = false, hasTurn = false;
  // Velocities given since the last step: a body turned dynamic in the same frame keeps them,
  // whichever of the two calls came first.
  bool velocityGiven = false, spinGiven = false;
  Vec3 movePosition{0, 0, 0};
  Quat moveRotation{1, 0, 0, 0};
  // A kinematic body's move of one frame, spread over that frame's steps (a long frame's move
  // would otherwise be one jump, then stillness).
  bool gliding = false;
  btTransform glideTarget;
  std::vector<PendingForce> forces;
  btTransform principal = btTransform::getIdentity();  // the body's frame in its object's frame
  btVector3 unitInertia{0, 0, 0};                      // compound inertia per unit of mass
  btVector3 preStepOrigin;
  btQuaternion preStepRotation;
};

// A joint's constraint, made once both of its bodies are in the simulation.
struct JointProxy {
  Joint* joint = nullptr;
  Handle owner;  // the joint's handle
  std::unique_ptr<btTypedConstraint> bt;
  BodyProxy* a = nullptr;  // the bodies it was made between (b null: the world)
  BodyProxy* b = nullptr;
  bool dirty = true;
  bool made = false;  // the connected anchor has been worked out
};

struct ContactKey {
  unsigned long long a = 0, b = 0;  // component sequences, a < b
  auto operator<=>(const ContactKey&) const = default;
};

struct ContactData {
  std::vector<ContactPoint> points;  // from a's side: normal towards a
  Vec3 impulse{0, 0, 0};
};

// Both sides are handles: a delivery checks them for life before it calls anything.
struct ContactPair {
  Ref<Collider> a, b;
  Ref<Object> bodyObjectA, bodyObjectB;
  bool trigger = false;
  bool entered = false;  // its enter was sent
};

struct ContactEvent {
  enum class Phase { Enter, Stay, Exit } phase;
  ContactKey key;
  ContactPair pair;
  ContactData data;
};

struct PhysicsScene {
  explicit PhysicsScene(World& w);
  ~PhysicsScene();

  World& world;
  btDefaultCollisionConfiguration config;
  // Spheres against boxes by their closed form (the default is the general convex test, a
  // seventh of a busy pile's step); the dispatcher is told in the constructor.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  ContactSolver solver;
  DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  struct Filter : btOverlapFilterCallback {
    PhysicsScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;  // in registration order
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<std::unique_ptr<JointProxy>> joints;
  // The slots components reach their records through (stable addresses, reused).
  std::deque<ProxySlot> slots;
  std::vector<ProxySlot*> freeSlots;
  ProxySlot* TakeSlot(void* proxy);
  void GiveBackSlot(ProxySlot* slot);
  unsigned int collide[32];  // collide[a] bit b: layers a and b collide
  bool queriesHitTriggers = true;
  Vec3 gravity{0, -9.81f, 0};
  long long steps = 0;

  // Contacts: Step records the step's events (RecordContacts); the Contacts phase delivers them
  // (DeliverContacts). Nothing calls game code from inside the step or from a component's
  // OnNotLive: a collider that goes away only queues its exits for the next delivery.
  std::vector<std::pair<ContactKey, ContactPair>> contacts;  // touching now, sorted by key
  ContactPair* FindContact(const ContactKey& key);
  std::vector<ContactEvent> recorded;  // the last step's events, in order
  std::vector<ContactEvent> exits;     // of colliders that went away since the last delivery
  bool delivering = false;             // a delivery is under way (a nested one waits for it)
  float stepDt = 0.02f;

  // registration
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Joint& j);
  void Remove(Joint& j);
  void BodyChanged(Rigidbody& rb, bool structure);

  // engine -> simulation
  void Sync(float dt);
  void Step(float dt);
  // The simulation step, sliced while a kinematic body sweeps further than maxKinematicSweep.
  void StepSwept(float dt);
  float maxKinematicSweep = 0.05f;
  bool DynamicBodyNear(const BodyProxy& kinematic, const btVector3& from, const btVector3& to,
                       btScalar radius);
  static constexpr int kMaxSweepSlices = 16;
  void WriteBack();
  // The world's floor: awake dynamic bodies more than kFloorMargin below the lowest static
  // collider or kinematic body (where it was placed) are noted after the step and destroyed in the Contacts
  // phase (their behaviours then hear OnFellOutOfWorld), so nothing falls for ever. Looked for every
  // kFloorEvery steps.
  static constexpr float kFloorMargin = 10;
  static constexpr int kFloorEvery = 10;  // steps between two looks
  void FindFallen();
  void RemoveFallen();
  std::vector<Ref<Object>> fallen;
  // joints: made after the bodies sync, let go before a body leaves the simulation
  void SyncJoints();
  void MakeJoint(JointProxy& jp, BodyProxy& a, BodyProxy* b);
  void ReleaseJoint(JointProxy& jp);
  void ReleaseJointsOf(const BodyProxy& bp);
  BodyProxy* FindOwner(Collider& c) const;
  void Detach(ColliderProxy& cp);
  void Attach(ColliderProxy& cp, BodyProxy* owner);
  void BuildShape(ColliderProxy& cp);
  void RebuildBody(BodyProxy& bp);
  btCollisionShape* BuildBodyShape(BodyProxy& bp);  // its one collider's shape, a compound, or empty
  void BuildCompound(BodyProxy& bp);
  void CentreOnPrincipalAxes(BodyProxy& bp);  // mass shared by volume
  void ApplyBodyKind(BodyProxy& bp);
  void ApplyBodyProps(BodyProxy& bp);
  void ApplyForces(BodyProxy& bp);
  void PlaceOwn(ColliderProxy& cp);
  void WakeAround(const btCollisionObject& o, const btTransform& tr, const btVector3* lo0 = nullptr,
                  const btVector3* hi0 = nullptr);

  // contacts
  void RecordContacts();
  // Whether a behaviour would hear of a collider's contacts this step.
  bool Listens(ColliderProxy& cp);
  bool HasBehaviour(const Object& o);
  std::vector<std::pair<const ComponentType*, bool>> behaviourTypes;  // is it a behaviour
  void DeliverContacts();
  void EndContactsOf(Collider& c);
  void Deliver(const ContactEvent& e);
  void DeliverExits();
  void SendTo(const ContactEvent& e, Collider& self, Collider& other, Object* bodyObject, bool flip);
  // The behaviours of an object, remembered for the length of one delivery, by the object's
  // handle (hooks may add behaviours: those hear from the next delivery on).
  const std::vector<Ref<Behaviour>>& BehavioursOf(const Object& o);
  std::unordered_map<unsigned long long, std::vector<Ref<Behaviour>>> behaviourCache;

  // queries
  bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, int mask, bool hitTriggers, struct RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(Vec3 c, float r, int mask, bool hitTriggers);
  Vec3 ClosestPoint(const ColliderProxy& cp, Vec3 p) const;
  btTransform WorldTransformOf(const ColliderProxy& cp) const;
  ColliderProxy* Resolve(const btCollisionObject* o, int index) const;
  bool LayersCollide(int a, int b) const { return (collide[a & 31] >> (b & 31)) & 1u; }
};

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

}  // namespace ampere
