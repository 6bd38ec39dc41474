/*
 * Mirrors the engine's colliders, rigidbodies and their transforms into a Bullet world, and writes
 * the simulated poses back. Components register and get a proxy record; later changes mostly just
 * mark it dirty, and Sync does the rebuilding. Sync must go through colliders before bodies,
 * because attaching a solid marks its body for a rebuild, and joints come last since they need the
 * final body frames. Step runs Sync, the simulation, WriteBack and the contact recording in that
 * order. Pose versions link the two sides: a transform whose version differs from the stored one
 * was moved from outside and is copied into Bullet.
 */
#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ampere {
namespace {

// Bodies slower than this (m/s, rad/s) for a while fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.5f;

// Keeps shape sizes positive and finite: a mirrored scale of -2 counts as 2, while zero or NaN
// becomes 1e-4.
float SafeDim(float v) { return std::isfinite(v) ? std::max(std::fabs(v), 1e-4f) : 1e-4f; }

// Scale is left out on purpose, since BuildShape bakes it into the shapes and Bullet transforms
// must stay rigid.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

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
      // A cylinder plus two half balls: radius 0.5 and half height 0.5 give 0.785 + 0.524 = 1.309.
      return 3.14159f * r * r * (2 * c.getHalfHeight()) + 4.18879f * r * r * r;
    }
    // Other shapes, such as convex hulls, count with their bounding box, so a hull gets a larger
    // share of the mass than its true volume would give it.
    default: {
      btVector3 lo, hi;
      shape.getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 d = hi - lo;
      return d.x() * d.y() * d.z();
    }
  }
}

// Opposite quaternions describe the same rotation, hence the absolute value of the dot product.
// Origins may differ by up to a millionth of a unit.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

}  // namespace

bool PhysicsScene::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* a = o0 ? static_cast<ObjectInfo*>(o0->getUserPointer()) : nullptr;
  auto* b = o1 ? static_cast<ObjectInfo*>(o1->getUserPointer()) : nullptr;
  if (!a || !b) return true;
  // A body's own triggers and solids never meet each other.
  if (a->body && a->body == b->body) return false;
  if (!scene->LayersCollide(a->layer, b->layer)) return false;
  // Triggers report when either side moves with a body; solid contacts need a dynamic side.
  if (a->trigger || b->trigger) return a->body || b->body;
  return a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic;
}

PhysicsScene::PhysicsScene(World& w) : world(w) {
  // The dispatcher looks algorithms up by ordered shape pair, so the same test is registered
  // twice, once with its arguments swapped.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  filter.scene = this;
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
  dyn.setGravity(ToBt(gravity));
  // Bullet now refreshes only the bounds of active objects in a step, so code that moves an object
  // by hand must call updateSingleAabb itself, as PlaceOwn and Sync do.
  dyn.setForceUpdateAllAabbs(false);
  dyn.getSolverInfo().m_numIterations = 10;
  for (auto& c : collide) c = ~0u;
}

// Teardown order matters: constraints point at bodies, and bodies point at shapes owned by the
// collider records. So joints go first, then everything leaves the Bullet world, and bodies are
// freed before colliders.
PhysicsScene::~PhysicsScene() {
  for (auto& jp : joints) {
    if (jp->bt) dyn.removeConstraint(jp->bt.get());
    // The component may already be destroyed, so its raw pointer is used only while its handle
    // still resolves.
    if (HandleTable::Resolve(jp->owner)) jp->joint->proxy_.Reset();
  }
  joints.clear();
  contacts.clear();
  recorded.clear();
  exits.clear();
  for (auto& cp : colliders) {
    if (cp->own) dyn.removeCollisionObject(cp->own.get());
    if (Collider* c = cp->live()) c->proxy_.Reset();
  }
  for (auto& bp : bodies) {
    if (bp->inWorld) dyn.removeRigidBody(bp->bt.get());
    if (HandleTable::Resolve(bp->owner)) bp->rb->proxy_.Reset();
  }
  bodies.clear();
  colliders.clear();
}

// ---------------------------------------------------------------- registration

ProxySlot* PhysicsScene::TakeSlot(void* proxy) {
  // Links and the free list keep slot addresses, so `slots` must not move its elements when it
  // grows. A reused slot keeps its raised generation, which is what keeps old links empty.
  ProxySlot* slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = &slots.emplace_back();
  }
  slot->proxy = proxy;
  return slot;
}

void PhysicsScene::GiveBackSlot(ProxySlot* slot) {
  if (!slot) return;
  slot->proxy = nullptr;
  ++slot->generation;  // every link to the old record now reads empty
  freeSlots.push_back(slot);
}

// Only the record is made here; Sync builds the shape and attaches it. Adding a collider twice
// does nothing.
void PhysicsScene::Add(Collider& c) {
  if (c.proxy_) return;
  auto cp = std::make_unique<ColliderProxy>();
  cp->collider = &c;
  cp->owner = c.handle();
  c.proxy_ = TakeSlot(cp.get());
  colliders.push_back(std::move(cp));
}

void PhysicsScene::Remove(Collider& c) {
  ColliderProxy* cp = c.proxy_.get();
  if (!cp) return;
  // Its contacts end: the exits wait for the next delivery.
  Detach(*cp);
  // The slot is returned only after Detach, and the record is erased last because that frees the
  // shape, which by now no Bullet object uses.
  GiveBackSlot(c.proxy_.slot());
  c.proxy_.Reset();
  colliders.erase(std::find_if(colliders.begin(), colliders.end(), [cp](auto& p) { return p.get() == cp; }));
  EndContactsOf(c);
}

void PhysicsScene::Add(Rigidbody& rb) {
  if (rb.proxy_) return;
  auto bp = std::make_unique<BodyProxy>();
  bp->rb = &rb;
  // There is no motion state: Sync and WriteBack copy the poses by hand. The body enters the
  // Bullet world later, in RebuildBody.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &bp->empty);
  bp->bt = std::make_unique<btRigidBody>(info);
  bp->bt->setUserPointer(&bp->info);
  bp->info.body = bp.get();
  bp->builtKinematic = rb.isKinematic();
  bp->owner = rb.handle();
  rb.proxy_ = TakeSlot(bp.get());
  bodies.push_back(std::move(bp));
  for (auto& cp : colliders) cp->poseVersion = ~0ull;  // owners are looked up again
}

void PhysicsScene::Remove(Rigidbody& rb) {
  BodyProxy* bp = rb.proxy_.get();
  if (!bp) return;
  ReleaseJointsOf(*bp);
  // The lists are copied because Detach erases from the originals while this loop runs.
  std::vector<ColliderProxy*> attached = bp->solids;
  attached.insert(attached.end(), bp->triggers.begin(), bp->triggers.end());
  for (auto* cp : attached) {
    Detach(*cp);
    cp->dirty = true;
  }
  // Detaching a solid rebuilds the body, which puts it back into the world, so it can be taken out
  // only after the loop.
  if (bp->inWorld) dyn.removeRigidBody(bp->bt.get());
  GiveBackSlot(rb.proxy_.slot());
  rb.proxy_.Reset();
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [bp](auto& p) { return p.get() == bp; }));
  // The colliders left behind may now belong to a body further up the hierarchy. A version that
  // matches no transform makes the next Sync look.
  for (auto& cp : colliders) cp->poseVersion = ~0ull;
}

// The work is put off to Sync, so several changes in a row cost one rebuild.
void PhysicsScene::ColliderChanged(Collider& c) {
  if (c.proxy_) c.proxy_->dirty = true;
}

void PhysicsScene::BodyChanged(Rigidbody& rb, bool structure) {
  BodyProxy* bp = rb.proxy_.get();
  if (!bp) return;
  // A switch between kinematic and dynamic needs the full rebuild, because Bullet must remove and
  // add the body again; other properties take effect at once.
  if (structure || rb.isKinematic() != bp->builtKinematic)
    bp->structureDirty = true;
  else
    ApplyBodyProps(*bp);
}

// The nearest rigidbody wins, starting at the collider's own object and going up through the
// parents. One without a proxy is passed over, so a body further up can own the collider. Null
// means the collider is static.
BodyProxy* PhysicsScene::FindOwner(Collider& c) const {
  static const ComponentType& rigidbodyType = ComponentTypes::Of<Rigidbody>();  // final: the exact type
  for (Transform* t = &c.transform(); t; t = t->parent()) {
    for (auto& comp : t->object().components())
      if (&comp->type() == &rigidbodyType) {
        auto* rb = static_cast<Rigidbody*>(comp.get());
        if (BodyProxy* bp = rb->proxy_.get()) return bp;
      }
  }
  return nullptr;
}

// ---------------------------------------------------------------- shapes

void PhysicsScene::BuildShape(ColliderProxy& cp) {
  Collider& c = *cp.collider;
  Vec3 scale = c.transform().lossyScale();
  cp.builtScale = scale;
  Vec3 s{SafeDim(scale.x), SafeDim(scale.y), SafeDim(scale.z)};
  cp.concave = false;
  // The shape goes before the mesh data it reads from.
  cp.shape.reset();
  cp.meshData.reset();
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    Vec3 size = box->size();
    // Bullet takes half extents: size 2 at scale 3 gives 3. The margin is capped for thin boxes,
    // so a half extent of 0.02 gets a margin of 0.01 rather than 0.04.
    btVector3 h(SafeDim(size.x * s.x) * 0.5f, SafeDim(size.y * s.y) * 0.5f, SafeDim(size.z * s.z) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(h);
    shape->setMargin(std::min(0.04f, 0.5f * h[h.minAxis()]));
    cp.shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // A ball cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    cp.shape = std::make_unique<btSphereShape>(SafeDim(sphere->radius() * std::max({s.x, s.y, s.z})));
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->direction(), 0, 2);
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = SafeDim(cap->radius() * across);
    // The component's height includes both caps, Bullet's only the straight part: height 2 with
    // radius 0.5 leaves 1. A capsule shorter than its two caps becomes a ball.
    float h = std::max(0.0f, cap->height() * s[axis] - 2 * r);
    if (axis == 0)
      cp.shape = std::make_unique<btCapsuleShapeX>(r, h);
    else if (axis == 1)
      cp.shape = std::make_unique<btCapsuleShape>(r, h);
    else
      cp.shape = std::make_unique<btCapsuleShapeZ>(r, h);
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    const auto& verts = mesh->vertices();
    const auto& tris = mesh->triangles();
    // An empty shape rather than null, so that code after the build can rely on `cp.shape`.
    if (verts.empty() || tris.size() < 3) {
      cp.shape = std::make_unique<btEmptyShape>();
    } else {
      cp.meshVertices.clear();
      // Uses the signed scale, not the cleaned one, so a mirrored mesh stays mirrored.
      for (auto& v : verts) cp.meshVertices.push_back(ToBt(v * scale));
      // Exact triangles only where nothing needs a volume: static, solid colliders.
      bool exact = !mesh->convex() && !c.isTrigger() && !FindOwner(c);
      if (exact) {
        // Bullet reads the vertex and index arrays in place, so the record keeps its own copies
        // for as long as the shape lives.
        cp.meshIndices = tris;
        cp.meshData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(tris.size() / 3), cp.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(cp.meshVertices.size()), &cp.meshVertices[0][0],
            static_cast<int>(sizeof(btVector3)));
        cp.shape = std::make_unique<btBvhTriangleMeshShape>(cp.meshData.get(), true);
        cp.concave = true;
      } else {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update for each point; one recalculation after the loop
        // covers them all.
        for (auto& v : cp.meshVertices) hull->addPoint(v, false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        cp.shape = std::move(hull);
      }
    }
  } else {
    cp.shape = std::make_unique<btEmptyShape>();
  }
}

btTransform PhysicsScene::WorldTransformOf(const ColliderProxy& cp) const {
  const Collider& c = *cp.collider;
  const Transform& t = c.transform();
  Quat r = t.rotation();
  // The centre offset is scaled first and then rotated: centre (1, 0, 0) at scale 2, turned 90
  // degrees about y, lands 2 units away along -z.
  return btTransform(ToBt(r), ToBt(t.position() + r * (c.center() * t.lossyScale())));
}

void PhysicsScene::PlaceOwn(ColliderProxy& cp) {
  btTransform tr = WorldTransformOf(cp);
  // Only static solids can hold up sleeping bodies, so triggers skip the wake-up. The old bounds
  // must be read before the transform is overwritten.
  bool wakes = !cp.body && !cp.info.trigger;
  btVector3 lo0, hi0;
  if (wakes) cp.own->getCollisionShape()->getAabb(cp.own->getWorldTransform(), lo0, hi0);
  cp.own->setWorldTransform(tr);
  cp.own->setInterpolationWorldTransform(tr);
  dyn.updateSingleAabb(cp.own.get());
  if (!wakes) return;
  // Bodies asleep on moved static geometry must not stay hanging in the air.
  WakeAround(*cp.own, tr, &lo0, &hi0);
}

void PhysicsScene::WakeAround(const btCollisionObject& o, const btTransform& tr, const btVector3* lo0,
                              const btVector3* hi0) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(tr, lo, hi);
  // The search covers both the old and the new place: bodies that lost their support and bodies
  // the collider has moved into. A collider just added has no old bounds and passes null.
  if (lo0) lo.setMin(*lo0);
  if (hi0) hi.setMax(*hi0);
  // The padding catches bodies that rest against the shape without their bounds overlapping it.
  btVector3 pad(0.05f, 0.05f, 0.05f);
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (auto* b = btRigidBody::upcast(obj); b && !b->isStaticOrKinematicObject() && !b->isActive())
        b->activate(true);
      return true;
    }
  } waker;
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsScene::Attach(ColliderProxy& cp, BodyProxy* owner) {
  Collider& c = *cp.collider;
  cp.body = owner;
  cp.layer = c.object().layer();
  // The info is what the broadphase filter and the queries read through the object's user pointer,
  // so it must be filled in again on each attach.
  cp.info = {};
  cp.info.single = &cp;
  cp.info.body = owner;
  cp.info.trigger = c.isTrigger();
  cp.info.layer = cp.layer;
  cp.info.kind = !owner                     ? BodyKind::Static
                 : owner->rb->isKinematic() ? BodyKind::Kinematic
                                            : BodyKind::Dynamic;
  // A body's solid gets no object of its own: it becomes part of the body's shape when RebuildBody
  // runs. Triggers always get their own object, even on a body.
  if (owner && !c.isTrigger()) {
    owner->solids.push_back(&cp);
    owner->structureDirty = true;
    return;
  }
  cp.own = std::make_unique<btCollisionObject>();
  cp.own->setCollisionShape(cp.shape.get());
  cp.own->setUserPointer(&cp.info);
  cp.own->setFriction(c.friction());
  cp.own->setRestitution(c.bounciness());
  int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  cp.own->setCollisionFlags(flags);
  // Static solids never move by themselves: no per-step bounds update (we move them by hand).
  // Triggers stay awake so that they notice bodies asleep inside them.
  cp.own->setActivationState(owner || c.isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  btTransform tr = WorldTransformOf(cp);
  cp.own->setWorldTransform(tr);
  cp.own->setInterpolationWorldTransform(tr);
  dyn.addCollisionObject(cp.own.get());
  if (owner) owner->triggers.push_back(&cp);
  // A new static solid may appear inside or beside sleeping bodies, which would otherwise not
  // react to it.
  if (!owner && !c.isTrigger()) WakeAround(*cp.own, tr);
}

void PhysicsScene::Detach(ColliderProxy& cp) {
  if (cp.own) {
    // Bullet holds a plain pointer to the object, so it leaves the world before it is freed.
    dyn.removeCollisionObject(cp.own.get());
    cp.own.reset();
  }
  if (BodyProxy* bp = cp.body) {
    auto& t = bp->triggers;
    t.erase(std::remove(t.begin(), t.end(), &cp), t.end());
    auto& s = bp->solids;
    if (std::find(s.begin(), s.end(), &cp) != s.end()) {
      s.erase(std::remove(s.begin(), s.end(), &cp), s.end());
      RebuildBody(*bp);  // the body must not keep using this shape
    }
  }
  cp.body = nullptr;
  cp.childIndex = -1;
}

// ---------------------------------------------------------------- bodies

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
  Object& bo = rb.object();
  // A fixed order keeps child indices, and the solid that supplies friction below, independent of
  // the order of attachment.
  std::sort(bp.solids.begin(), bp.solids.end(),
            [](auto* x, auto* y) { return x->collider->sequence() < y->collider->sequence(); });
  btCollisionShape* shape = &bp.empty;
  // The body still points at the old compound until setCollisionShape below, so it is kept alive
  // to the end of this method.
  std::unique_ptr<btCompoundShape> old = std::move(bp.compound);
  btTransform bodyPose = PoseOf(rb.transform());
  // One solid on the body's own object with no offset needs no compound: its shape is used
  // directly and the body frame equals the object frame.
  if (bp.solids.size() == 1 && &bp.solids[0]->collider->object() == &bo &&
      bp.solids[0]->collider->center() == Vec3{0, 0, 0}) {
    shape = bp.solids[0]->shape.get();
    bp.solids[0]->childIndex = 0;
    bp.solids[0]->localToBody.setIdentity();
    bp.solids[0]->localToObject.setIdentity();
    bp.principal.setIdentity();
    bp.unitInertia.setZero();
  } else if (!bp.solids.empty()) {
    bp.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bp.solids.size()));
    std::vector<btScalar> masses;
    float total = 0;
    for (size_t i = 0; i < bp.solids.size(); ++i) {
      ColliderProxy* cp = bp.solids[i];
      cp->localToObject = bodyPose.inverse() * WorldTransformOf(*cp);
      cp->childIndex = static_cast<int>(i);
      bp.compound->addChildShape(cp->localToObject, cp->shape.get());
      // The floor keeps the total above zero even for empty shapes. Volumes 1 and 3 then become
      // shares of 0.25 and 0.75.
      masses.push_back(std::max(Volume(*cp->shape), 1e-9f));
      total += masses.back();
    }
    for (auto& m : masses) m /= total;
    // The body turns about the colliders' centre of mass, on their principal axes.
    bp.principal.setIdentity();
    // The shares add up to 1, so this is the inertia for unit mass, and ApplyBodyProps can change
    // the mass without a rebuild.
    bp.compound->calculatePrincipalAxisTransform(masses.data(), bp.principal, bp.unitInertia);
    if (!std::isfinite(bp.principal.getOrigin().length2()) ||
        !std::isfinite(bp.principal.getRotation().length2()))
      bp.principal.setIdentity();
    btTransform toBody = bp.principal.inverse();
    for (size_t i = 0; i < bp.solids.size(); ++i) {
      ColliderProxy* cp = bp.solids[i];
      // Shifting the origin to the centre of mass must not move the colliders, so each child is
      // shifted back. Equal balls at x = 0 and x = 2 put the centre at 1 and end up at -1 and 1.
      cp->localToBody = toBody * cp->localToObject;
      bp.compound->updateChildTransform(static_cast<int>(i), cp->localToBody, false);
    }
    bp.compound->recalculateLocalAabb();
    shape = bp.compound.get();
  } else {
    bp.principal.setIdentity();
    bp.unitInertia.setZero();
  }
  // From here on Bullet's pose is the object's pose times `principal`; every way back to the
  // object must multiply by its inverse.
  btTransform placed = bodyPose * bp.principal;
  b.setWorldTransform(placed);
  b.setInterpolationWorldTransform(placed);
  b.setCollisionShape(shape);
  bool kinematic = rb.isKinematic();
  // Velocities and forces from before a switch between kinematic and dynamic must not carry over.
  if (kinematic != bp.builtKinematic) {
    b.setLinearVelocity({0, 0, 0});
    b.setAngularVelocity({0, 0, 0});
    b.clearForces();
  }
  int flags = b.getCollisionFlags();
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                    : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  b.setCollisionFlags(flags);
  // The forced call is needed because Bullet's plain setActivationState will not leave
  // DISABLE_DEACTIVATION, and a body made dynamic again could then never sleep.
  if (kinematic)
    b.forceActivationState(DISABLE_DEACTIVATION);
  else if (bp.builtKinematic || b.getActivationState() == DISABLE_DEACTIVATION)
    b.forceActivationState(ACTIVE_TAG);
  bp.builtKinematic = kinematic;
  // A small ball that moves more than its radius in a step is swept, so it cannot pass a wall.
  if (!kinematic && bp.solids.size() == 1 && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    btScalar r = static_cast<btSphereShape*>(shape)->getRadius();
    b.setCcdMotionThreshold(r);
    b.setCcdSweptSphereRadius(r * 0.9f);
  } else {
    b.setCcdMotionThreshold(0);
  }
  if (!bp.solids.empty()) {
    // The whole body takes friction and bounciness from its first solid in sequence order.
    b.setFriction(bp.solids[0]->collider->friction());
    b.setRestitution(bp.solids[0]->collider->bounciness());
  }
  bp.info.body = &bp;
  // Null for a compound tells OverlapSphere to go through the solids one by one.
  bp.info.single = bp.solids.size() == 1 ? bp.solids[0] : nullptr;
  bp.info.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
  bp.info.layer = bo.layer();
  bp.info.trigger = false;
  for (auto* t : bp.triggers) t->info.kind = bp.info.kind;
  for (auto* s : bp.solids) s->info.kind = bp.info.kind;
  // Mass first: Bullet files a body as static or moving when it is added.
  ApplyBodyProps(bp);
  dyn.addRigidBody(&b);
  bp.inWorld = true;
  // Adding a body can replace its gravity with the world's, so the properties are written once
  // more.
  ApplyBodyProps(bp);
  b.activate(true);
  bp.structureDirty = false;
}

void PhysicsScene::ApplyBodyProps(BodyProxy& bp) {
  btRigidBody& b = *bp.bt;
  Rigidbody& rb = *bp.rb;
  if (rb.isKinematic()) {
    // Zero mass is immovable to Bullet, so contacts cannot push a kinematic body.
    b.setMassProps(0, {0, 0, 0});
  } else {
    float m = rb.mass();
    btVector3 inertia(0, 0, 0);
    if (bp.compound)
      inertia = bp.unitInertia * m;
    else if (b.getCollisionShape() && b.getCollisionShape() != &bp.empty)
      b.getCollisionShape()->calculateLocalInertia(m, inertia);
    // Bullet reads zero inertia as unable to turn, which would lock the rotation of a body without
    // colliders.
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
    // Clearing the gravity alone is not enough: without this flag Bullet would set it again
    // whenever the body is added to the world.
    b.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity({0, 0, 0});
  }
  auto c = rb.constraints();
  using RC = RigidbodyConstraints;
  // A factor of 0 cancels forces and impulses along that axis: freezing only y gives (1, 0, 1).
  b.setLinearFactor({Has(c, RC::FreezePositionX) ? 0.0f : 1.0f, Has(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                     Has(c, RC::FreezePositionZ) ? 0.0f : 1.0f});
  b.setAngularFactor({Has(c, RC::FreezeRotationX) ? 0.0f : 1.0f, Has(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                      Has(c, RC::FreezeRotationZ) ? 0.0f : 1.0f});
  // Bullet filters forces through the factors but not the velocity a body already has.
  b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
  b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// ---------------------------------------------------------------- sync and step

void PhysicsScene::Sync(float dt) {
  for (auto& owned : colliders) {
    ColliderProxy& cp = *owned;
    Collider& c = *cp.collider;
    Transform& t = c.transform();
    int layer = c.object().layer();
    // An unchanged version, layer and dirty flag let a resting collider skip all the work,
    // including the owner search.
    bool moved = t.poseVersion() != cp.poseVersion;
    if (moved || cp.dirty || layer != cp.layer) {
      BodyProxy* owner = FindOwner(c);
      if (owner != cp.body || layer != cp.layer) cp.dirty = true;
      // Scale is baked into the shape, so a new scale means a rebuild, while a plain move only
      // needs placing.
      if (!cp.dirty && t.lossyScale() != cp.builtScale) cp.dirty = true;
      if (cp.dirty) {
        Detach(cp);
        BuildShape(cp);
        Attach(cp, owner);
        cp.dirty = false;
      } else if (cp.own) {
        PlaceOwn(cp);
      } else if (cp.body && &c.object() != &cp.body->rb->object()) {
        // A body that moves takes its child colliders along and changes their versions too. Only a
        // change relative to the body needs a rebuild, so the relative poses are compared.
        btTransform rel = PoseOf(cp.body->rb->transform()).inverse() * WorldTransformOf(cp);
        if (!NearlyEqual(rel, cp.localToObject)) cp.body->structureDirty = true;
      }
      cp.poseVersion = t.poseVersion();
    }
  }
  for (auto& owned : bodies) {
    BodyProxy& bp = *owned;
    if (bp.structureDirty) RebuildBody(bp);
    btRigidBody& b = *bp.bt;
    Transform& t = bp.rb->transform();
    // WriteBack stores the version its own writes produced, so a difference here means that
    // something else moved the object.
    if (t.poseVersion() != bp.poseVersion) {
      btTransform tr = PoseOf(t) * bp.principal;
      b.setWorldTransform(tr);
      // A kinematic body sweeps from where it was, so it pushes what it meets.
      if (!bp.builtKinematic || bp.poseVersion == ~0ull) b.setInterpolationWorldTransform(tr);
      if (!bp.builtKinematic) b.activate(true);
      dyn.updateSingleAabb(&b);
      bp.poseVersion = t.poseVersion();
    }
    // Queries sync with a step of 0 and stop here, so queued moves and forces stay queued for the
    // real step.
    if (dt <= 0) continue;
    stepDt = dt;
    if (bp.hasMove || bp.hasTurn) {
      // Requested moves are for the object, not its centre of mass: take `principal` off, replace
      // the position or rotation, then put it back on. The part not asked for keeps its value.
      btTransform pose = b.getWorldTransform() * bp.principal.inverse();
      if (bp.hasMove) pose.setOrigin(ToBt(bp.movePosition));
      if (bp.hasTurn) pose.setRotation(ToBt(bp.moveRotation));
      btTransform tr = pose * bp.principal;
      b.setWorldTransform(tr);
      if (!bp.builtKinematic) {
        // Matching the interpolation pose makes this a jump for a dynamic body, while a kinematic
        // one keeps its old pose and is swept.
        b.setInterpolationWorldTransform(tr);
        b.activate(true);
      }
      bp.hasMove = bp.hasTurn = false;
      // Marks a pose that the transform does not have yet. It differs from ~0ull, which the test
      // above reads as a first placement.
      bp.poseVersion = ~0ull - 1;  // written back after the step
    }
    // Forces come after the move, so offsets from the centre of mass use the new pose.
    ApplyForces(bp);
    // WriteBack restores frozen axes from this pose.
    bp.preStepOrigin = b.getWorldTransform().getOrigin();
    bp.preStepRotation = b.getWorldTransform().getRotation();
  }
  // Joint frames are worked out from the body poses, and the rebuilds above may have marked joints
  // dirty, so this must come last.
  SyncJoints();
}

void PhysicsScene::Step(float dt) {
  Sync(dt);
  StepSwept(dt);
  WriteBack();
  ++steps;
  RecordContacts();
}

void PhysicsScene::WriteBack() {
  std::vector<BodyProxy*> moved;
  bool nested = false;
  using RC = RigidbodyConstraints;
  for (auto& owned : bodies) {
    BodyProxy& bp = *owned;
    if (!bp.inWorld) continue;
    btRigidBody& b = *bp.bt;
    if (bp.builtKinematic) {
      // A kinematic body follows its transform, so it is written back only when a requested move
      // placed it in Bullet first.
      if (bp.poseVersion == ~0ull - 1) moved.push_back(&bp);
      continue;
    }
    // A sleeping body has not moved, and skipping it leaves its transform's version alone.
    if (!b.isActive()) continue;
    auto c = bp.rb->constraints();
    if (c != RC::None) {
      // Solver drift must not move a frozen axis.
      btTransform tr = b.getWorldTransform();
      btVector3 o = tr.getOrigin();
      if (Has(c, RC::FreezePositionX)) o.setX(bp.preStepOrigin.x());
      if (Has(c, RC::FreezePositionY)) o.setY(bp.preStepOrigin.y());
      if (Has(c, RC::FreezePositionZ)) o.setZ(bp.preStepOrigin.z());
      tr.setOrigin(o);
      if (Has(c, RC::FreezeRotation)) tr.setRotation(bp.preStepRotation);
      b.setWorldTransform(tr);
      b.setInterpolationWorldTransform(tr);
    }
    nested = nested || bp.rb->transform().parent();
    moved.push_back(&bp);
  }
  // Setting a parent's world pose also moves its children, so parents must be written before them.
  // The sort is skipped when no active dynamic body has a parent.
  if (nested)
    std::stable_sort(moved.begin(), moved.end(),
                     [](auto* x, auto* y) { return Depth(x->rb->transform()) < Depth(y->rb->transform()); });
  for (auto* bp : moved) {
    // Turns Bullet's centre-of-mass pose back into the object's pose.
    btTransform tr = bp->bt->getWorldTransform() * bp->principal.inverse();
    bp->rb->transform().SetPositionAndRotation(FromBt(tr.getOrigin()),
                                               glm::normalize(FromBt(tr.getRotation())));
  }
  // Versions are read only after all writes, because writing one transform can change another's
  // version in the same hierarchy. Otherwise the next Sync would take the simulation's own result
  // for a move from outside.
  for (auto* bp : moved) bp->poseVersion = bp->rb->transform().poseVersion();
}

}  // namespace ampere
