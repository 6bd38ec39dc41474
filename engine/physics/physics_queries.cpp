// Ray casts, overlap spheres and closest points against the simulation's shapes.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

// Where the collider's shape is in the simulation.
btTransform ShapeTransform(const ColliderProxy& cp) {
  // Triggers and static colliders have an object of their own; a body's solid is placed through
  // the body, whose frame is the one `localToBody` is relative to. A collider attached to neither
  // gets the identity.
  if (cp.own) return cp.own->getWorldTransform();
  if (cp.body) return cp.body->bt->getWorldTransform() * cp.localToBody;
  return btTransform::getIdentity();
}

// Only convex shapes can contain a point here, so a triangle mesh always answers false. A point
// exactly on the surface is not inside either.
bool Inside(const ColliderProxy& cp, const btVector3& p) {
  if (!cp.shape || !cp.shape->isConvex()) return false;
  btGjkEpaSolver2::sResults res;
  btScalar d = btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(cp.shape.get()),
                                               ShapeTransform(cp), res);
  return d < 0;
}

// The `& 31` keeps the shift within the 32 mask bits: layer 2 needs bit 2 of the mask, and layer
// 33 would test bit 1.
bool Accepts(const Collider& c, int mask, bool hitTriggers) {
  return c.isActiveAndEnabled() && ((mask >> (c.object().layer() & 31)) & 1) &&
         (hitTriggers || !c.isTrigger());
}

}  // namespace

Vec3 PhysicsScene::ClosestPoint(const ColliderProxy& cp, Vec3 p) const {
  btTransform tr = ShapeTransform(cp);
  if (!cp.shape) return FromBt(tr.getOrigin());
  // A triangle mesh has no convex distance test, so the answer is the nearest point of its world
  // bounding box, which may lie off the real surface.
  if (!cp.shape->isConvex()) {
    btVector3 lo, hi;
    cp.shape->getAabb(tr, lo, hi);
    return glm::clamp(p, FromBt(lo), FromBt(hi));
  }
  btGjkEpaSolver2::sResults res;
  btScalar d =
      btGjkEpaSolver2::SignedDistance(ToBt(p), 0, static_cast<const btConvexShape*>(cp.shape.get()), tr, res);
  if (d <= 0) return p;
  // Infinity means the solver found no distance and left no usable witness point, so the shape's
  // origin stands in.
  if (d == SIMD_INFINITY) return FromBt(tr.getOrigin());
  return FromBt(res.witnesses[0]);
}

bool PhysicsScene::Raycast(Vec3 origin, Vec3 dir, float maxDistance, int mask, bool hitTriggers,
                           RaycastHit* hit) {
  // A zero step brings poses, shapes and joints up to date but leaves queued moves and forces for
  // the next real step.
  Sync(0);
  float len = glm::length(dir);
  // The negated comparisons also turn away NaN, which would pass a plain `len <= 1e-12f` test.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
  Vec3 d = dir / len;
  // Bullet casts between two points, so an endless ray needs a finite end.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  struct Callback : btCollisionWorld::RayResultCallback {
    const PhysicsScene* scene;
    int mask;
    bool triggers;
    btVector3 from;
    ColliderProxy* best = nullptr;
    btVector3 normal{0, 1, 0};
    // This replaces Bullet's group and mask test. Layers are judged per collider in
    // addSingleResult, because the colliders of one compound body may be in different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      return o && o->getUserPointer();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound shape Bullet passes the child's index in `m_triangleIndex`; without shape
      // info there is no index, hence -1.
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderProxy* cp = scene->Resolve(r.m_collisionObject, index);
      // Returning the unchanged fraction rejects this hit and lets the search go on behind it.
      // Colliders that contain the ray's start are passed over the same way.
      if (!cp || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      if (!Accepts(*cp->collider, mask, triggers) || Inside(*cp, from)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = cp;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.scene = this;
  cb.mask = mask;
  cb.triggers = hitTriggers;
  cb.from = ToBt(origin);
  dyn.rayTest(ToBt(origin), ToBt(origin + d * reach), cb);
  if (!cb.best) return false;
  if (hit) {
    // The fraction runs along the cast segment: 0.25 of a reach of 40 is a distance of 10.
    hit->distance = cb.m_closestHitFraction * reach;
    hit->point = origin + d * hit->distance;
    Vec3 n = FromBt(cb.normal);
    n = glm::length(n) > 0 ? glm::normalize(n) : -d;
    if (glm::dot(n, d) > 0) n = -n;  // two-sided meshes: always face the ray
    hit->normal = n;
    hit->collider = cb.best->collider;
  }
  return true;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(Vec3 centre, float radius, int mask, bool hitTriggers) {
  Sync(0);
  std::vector<Collider*> out;
  // A negative, NaN or infinite radius finds nothing; zero is allowed and is tested as a tiny
  // ball.
  if (!(radius >= 0) || !std::isfinite(radius)) return out;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  // Candidates by broadphase, then an exact test per collider (compound children too).
  struct Candidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o && o->getUserPointer()) objects.push_back(o);
      return true;
    }
  } candidates;
  btVector3 lo, hi;
  sphere.getAabb(probe.getWorldTransform(), lo, hi);
  broadphase.aabbTest(lo, hi, candidates);
  struct Touch : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      hit = true;
      return 0;
    }
  };
  std::vector<ColliderProxy*> found;
  auto test = [&](ColliderProxy* cp) {
    if (!cp || !Accepts(*cp->collider, mask, hitTriggers)) return;
    // A temporary object around the collider's shape lets one child of a compound be tested alone.
    // It only borrows the shape.
    btCollisionObject shapeObject;
    shapeObject.setCollisionShape(cp->shape.get());
    shapeObject.setWorldTransform(ShapeTransform(*cp));
    Touch touch;
    dyn.contactPairTest(&probe, &shapeObject, touch);
    if (touch.hit) found.push_back(cp);
  };
  for (auto* o : candidates.objects) {
    auto* info = static_cast<ObjectInfo*>(o->getUserPointer());
    // An object standing for one collider is tested directly; a compound body has every solid
    // tested. Its triggers have their own objects and so are candidates themselves.
    if (info->single) {
      test(info->single);
    } else if (info->body) {
      for (auto* cp : info->body->solids) test(cp);
    }
  }
  // Sorting makes the result independent of broadphase order and brings duplicates together, which
  // std::unique needs.
  std::sort(found.begin(), found.end(),
            [](auto* x, auto* y) { return x->collider->sequence() < y->collider->sequence(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (auto* cp : found) out.push_back(cp->collider);
  return out;
}

}  // namespace ampere
