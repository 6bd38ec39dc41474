/*
 * Builds and tears down the Bullet world and keeps the records that tie colliders and bodies to
 * it. Adding a component makes a heap record, owned by a list here, and links the component to it
 * through a slot. Removing one takes the record out of the simulation first, then cuts the link,
 * then frees it. Bodies and colliders refer to each other, so when a body comes or goes the
 * colliders are made to look for their owner again.
 */
#include "engine/physics/physics_scene.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ampere {

bool PhysicsScene::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* a = o0 ? static_cast<ObjectInfo*>(o0->getUserPointer()) : nullptr;
  auto* b = o1 ? static_cast<ObjectInfo*>(o1->getUserPointer()) : nullptr;
  if (!a || !b) return true;
  // A body's own trigger is a separate collision object carrying the same body, so without this it
  // would report the body it rides on.
  if (a->body && a->body == b->body) return false;
  // Only one row of the table is read, and Bullet picks which proxy comes first, so collide must
  // hold the same answer both ways round.
  if (!scene->LayersCollide(a->layer, b->layer)) return false;
  // Triggers report when either side moves with a body; solid contacts need a dynamic side.
  if (a->trigger || b->trigger) return a->body || b->body;
  // Two kinematic bodies thus pass through each other here, yet would pair above if one side were
  // a trigger.
  return a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic;
}

PhysicsScene::PhysicsScene(World& w) : world(w) {
  // Tells this creator that the box comes first and the sphere second.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  filter.scene = this;
  dyn.getPairCache()->setOverlapFilterCallback(&filter);
  dyn.setGravity(ToBt(gravity));
  dyn.setForceUpdateAllAabbs(false);
  dyn.getSolverInfo().m_numIterations = 10;
  for (auto& c : collide) c = ~0u;
}

PhysicsScene::~PhysicsScene() {
  // Constraints leave before the bodies they point at. A component may already be gone, so its
  // handle is resolved before its link is touched.
  for (auto& jp : joints) {
    if (jp->bt) dyn.removeConstraint(jp->bt.get());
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

// Registration: components join and leave the simulation through their slots.

ProxySlot* PhysicsScene::TakeSlot(void* proxy) {
  // Slots sit in a deque, which keeps their addresses when it grows at the end.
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
  // The link is cut before the erase frees the record. Ending the contacts afterwards is fine, as
  // they are found by the collider's sequence.
  GiveBackSlot(c.proxy_.slot());
  c.proxy_.Reset();
  colliders.erase(std::find_if(colliders.begin(), colliders.end(), [cp](auto& p) { return p.get() == cp; }));
  EndContactsOf(c);
}

void PhysicsScene::Add(Rigidbody& rb) {
  if (rb.proxy_) return;
  auto bp = std::make_unique<BodyProxy>();
  bp->rb = &rb;
  // No motion state, and the empty shape stands in at first: structureDirty starts true.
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
  // Must come while the body's record exists, since letting go of a joint also wakes its bodies.
  ReleaseJointsOf(*bp);
  // A copy, so the loop does not depend on lists that detaching may change.
  std::vector<ColliderProxy*> attached = bp->solids;
  attached.insert(attached.end(), bp->triggers.begin(), bp->triggers.end());
  for (auto* cp : attached) {
    Detach(*cp);
    cp->dirty = true;
  }
  if (bp->inWorld) dyn.removeRigidBody(bp->bt.get());
  GiveBackSlot(rb.proxy_.slot());
  rb.proxy_.Reset();
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [bp](auto& p) { return p.get() == bp; }));
  for (auto& cp : colliders) cp->poseVersion = ~0ull;
}

void PhysicsScene::BodyChanged(Rigidbody& rb, bool structure) {
  BodyProxy* bp = rb.proxy_.get();
  if (!bp) return;
  if (structure || rb.isKinematic() != bp->builtKinematic)
    bp->structureDirty = true;
  else
    ApplyBodyProps(*bp);
}

// Climbs from the collider's object to the root and returns the nearest registered body: with
// bodies on both parent and grandparent, the parent's wins. One without a record is passed over,
// and null means no owner.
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

}  // namespace ampere
