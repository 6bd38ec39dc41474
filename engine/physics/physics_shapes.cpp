// Collider shapes: built from a collider's fields and scale, placed as standalone objects
// (static colliders and triggers) or handed to their body's compound.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

// Keeps shape dimensions finite and above zero: -2 gives 2, while 0, NaN and infinity give 0.0001.
float SafeDim(float v) { return std::isfinite(v) ? std::max(std::fabs(v), 1e-4f) : 1e-4f; }

}  // namespace

// Rebuilds the proxy's shape from the collider's current fields, with the scale baked into the
// dimensions. The old shape is freed here, so no collision object or body may still use it: Sync
// calls Detach first and Attach afterwards.
void PhysicsScene::BuildShape(ColliderProxy& cp) {
  Collider& c = *cp.collider;
  Vec3 scale = c.transform().lossyScale();
  // Keeps the raw scale, not the clamped one, because Sync compares it with lossyScale(). A zero
  // or mirrored axis would otherwise look changed whenever the collider moves.
  cp.builtScale = scale;
  Vec3 s{SafeDim(scale.x), SafeDim(scale.y), SafeDim(scale.z)};
  cp.concave = false;
  // The shape goes before meshData, since a triangle mesh shape points into that data.
  cp.shape.reset();
  cp.meshData.reset();
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    Vec3 size = box->size();
    // Bullet takes half extents: size 2 at scale 3 gives 6, so 3.
    btVector3 h(SafeDim(size.x * s.x) * 0.5f, SafeDim(size.y * s.y) * 0.5f, SafeDim(size.z * s.z) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(h);
    // The margin is at most half the thinnest half extent, so a thin plate keeps a core inside it:
    // a half extent of 0.02 gets 0.01, and from 0.08 up it is 0.04.
    shape->setMargin(std::min(0.04f, 0.5f * h[h.minAxis()]));
    cp.shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) gives 1.
    cp.shape = std::make_unique<btSphereShape>(SafeDim(sphere->radius() * std::max({s.x, s.y, s.z})));
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->direction(), 0, 2);
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = SafeDim(cap->radius() * across);
    // Bullet's capsule height leaves out the round ends: height 2 with radius 0.5 gives 1. A
    // capsule shorter than its diameter gets 0 and acts as a sphere.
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
    // Too little data for one triangle: an empty shape keeps the pointer valid and collides with
    // nothing.
    if (verts.empty() || tris.size() < 3) {
      cp.shape = std::make_unique<btEmptyShape>();
    } else {
      cp.meshVertices.clear();
      // Uses the signed scale, so a mirrored mesh stays mirrored.
      for (auto& v : verts) cp.meshVertices.push_back(ToBt(v * scale));
      // Exact triangles only where nothing needs a volume: static, solid colliders.
      bool exact = !mesh->convex() && !c.isTrigger() && !FindOwner(c);
      if (exact) {
        // The vertex array below stores only pointers, so indices and vertices must live in the
        // proxy, unchanged, as long as the shape does.
        cp.meshIndices = tris;
        cp.meshData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(tris.size() / 3), cp.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(cp.meshVertices.size()), &cp.meshVertices[0][0],
            static_cast<int>(sizeof(btVector3)));
        cp.shape = std::make_unique<btBvhTriangleMeshShape>(cp.meshData.get(), true);
        cp.concave = true;
      } else {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update per point; one recalculation follows after the
        // last.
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

// Pose of the collider's centre in the world. The offset is scaled, then rotated, then moved:
// centre (0, 1, 0) at scale 2 and position (5, 0, 0), unrotated, lands at (5, 2, 0). The result
// carries no scale, as the shape already has it.
btTransform PhysicsScene::WorldTransformOf(const ColliderProxy& cp) const {
  const Collider& c = *cp.collider;
  const Transform& t = c.transform();
  Quat r = t.rotation();
  return btTransform(ToBt(r), ToBt(t.position() + r * (c.center() * t.lossyScale())));
}

void PhysicsScene::PlaceOwn(ColliderProxy& cp) {
  btTransform tr = WorldTransformOf(cp);
  // Only static solids can hold a sleeping body up; triggers have no contact response.
  bool wakes = !cp.body && !cp.info.trigger;
  btVector3 lo0, hi0;
  // The old bounds must be read before the transform changes, or the bodies left behind would not
  // be found.
  if (wakes) cp.own->getCollisionShape()->getAabb(cp.own->getWorldTransform(), lo0, hi0);
  cp.own->setWorldTransform(tr);
  cp.own->setInterpolationWorldTransform(tr);
  dyn.updateSingleAabb(cp.own.get());
  if (!wakes) return;
  // Bodies asleep on moved static geometry must not stay hanging in the air.
  WakeAround(*cp.own, tr, &lo0, &hi0);
}

// Wakes sleeping dynamic bodies near the object's bounds at tr. Given the old bounds as well, it
// searches one box around both: a floor whose top drops from 0 to -3 still wakes what rested at 0.
void PhysicsScene::WakeAround(const btCollisionObject& o, const btTransform& tr, const btVector3* lo0,
                              const btVector3* hi0) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(tr, lo, hi);
  if (lo0) lo.setMin(*lo0);
  if (hi0) hi.setMax(*hi0);
  // Resting bodies may sit a hair apart from the surface, so the search reaches a little further.
  btVector3 pad(0.05f, 0.05f, 0.05f);
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // upcast gives null for plain collision objects, which skips static colliders and triggers.
      if (auto* b = btRigidBody::upcast(obj); b && !b->isStaticOrKinematicObject() && !b->isActive())
        b->activate(true);
      return true;
    }
  } waker;
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// Connects a collider whose shape is already built. A solid with an owner only joins that body's
// list; everything else gets its own collision object, static without an owner and kinematic with
// one.
void PhysicsScene::Attach(ColliderProxy& cp, BodyProxy* owner) {
  Collider& c = *cp.collider;
  cp.body = owner;
  cp.layer = c.object().layer();
  cp.info = {};
  cp.info.single = &cp;
  cp.info.body = owner;
  cp.info.trigger = c.isTrigger();
  cp.info.layer = cp.layer;
  cp.info.kind = !owner                     ? BodyKind::Static
                 : owner->rb->isKinematic() ? BodyKind::Kinematic
                                            : BodyKind::Dynamic;
  if (owner && !c.isTrigger()) {
    owner->solids.push_back(&cp);
    // The compound is rebuilt later in Sync, so several colliders attached in one pass cost one
    // rebuild.
    owner->structureDirty = true;
    return;
  }
  cp.own = std::make_unique<btCollisionObject>();
  cp.own->setCollisionShape(cp.shape.get());
  // Points into the proxy itself, so the proxy must not move in memory while this object exists.
  cp.own->setUserPointer(&cp.info);
  cp.own->setFriction(c.friction());
  cp.own->setRestitution(c.bounciness());
  int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Overlaps are still detected, but the solver pushes nothing.
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  cp.own->setCollisionFlags(flags);
  // Static solids never move by themselves: no per-step bounds update (we move them by hand).
  // Triggers stay awake so that they notice bodies asleep inside them.
  cp.own->setActivationState(owner || c.isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  btTransform tr = WorldTransformOf(cp);
  // Set before the object is added, so its first broadphase bounds are already in the right place.
  cp.own->setWorldTransform(tr);
  cp.own->setInterpolationWorldTransform(tr);
  dyn.addCollisionObject(cp.own.get());
  if (owner) owner->triggers.push_back(&cp);
  // A new static collider may appear against sleeping bodies, which must react to it.
  if (!owner && !c.isTrigger()) WakeAround(*cp.own, tr);
}

// Undoes Attach but keeps the shape. The object leaves the dynamics world before it is freed, and
// a solid leaves the body's list before the rebuild, which would otherwise pick it up again.
void PhysicsScene::Detach(ColliderProxy& cp) {
  if (cp.own) {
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

}  // namespace ampere
