// The sync before a step (transforms into the simulation), the step, and the write-back of the
// moved bodies' poses.
#include <algorithm>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Within float noise: a child's pose relative to its body, worked out from world poses, wobbles
// by about 1e-7 as the body turns, and a rebuild on each wobble would teleport a turning body
// (no sweep) through what it holds. A child moved on purpose drifts past this and is rebuilt.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  if (qa.dot(qb) < 0) qb = -qb;
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && (qa - qb).length2() < 1e-10f;
}

}  // namespace

void PhysicsScene::Sync(float dt) {
  for (auto& owned : colliders) {
    ColliderProxy& cp = *owned;
    Collider& c = *cp.collider;
    Transform& t = c.transform();
    int layer = c.object().layer();
    bool moved = t.poseVersion() != cp.poseVersion;
    if (moved || cp.dirty || layer != cp.layer) {
      BodyProxy* owner = FindOwner(c);
      if (owner != cp.body || layer != cp.layer) cp.dirty = true;
      if (!cp.dirty && t.lossyScale() != cp.builtScale) cp.dirty = true;
      if (cp.dirty) {
        Detach(cp);
        BuildShape(cp);
        Attach(cp, owner);
        cp.dirty = false;
      } else if (cp.own) {
        PlaceOwn(cp);
      } else if (cp.body && &c.object() != &cp.body->rb->object()) {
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
    if (t.poseVersion() != bp.poseVersion) {
      btTransform tr = PoseOf(t) * bp.principal;
      bp.gliding = bp.builtKinematic && dt > 0 && bp.poseVersion != ~0ull;
      if (bp.gliding)
        bp.glideTarget = tr;
      else
        b.setWorldTransform(tr);
      // A kinematic body sweeps from where it was, so it pushes what it meets.
      if (!bp.builtKinematic || bp.poseVersion == ~0ull) b.setInterpolationWorldTransform(tr);
      if (!bp.builtKinematic) b.activate(true);
      dyn.updateSingleAabb(&b);
      bp.poseVersion = t.poseVersion();
    }
    if (dt <= 0) continue;  // a query's sync: the frame goes on
    bp.velocityGiven = bp.spinGiven = false;
    stepDt = dt;
    if (bp.hasMove || bp.hasTurn) {
      btTransform pose = (bp.gliding ? bp.glideTarget : b.getWorldTransform()) * bp.principal.inverse();
      if (bp.hasMove) pose.setOrigin(ToBt(bp.movePosition));
      if (bp.hasTurn) pose.setRotation(ToBt(bp.moveRotation));
      btTransform tr = pose * bp.principal;
      if (bp.builtKinematic) {
        bp.gliding = true;
        bp.glideTarget = tr;
      } else {
        b.setWorldTransform(tr);
        b.setInterpolationWorldTransform(tr);
        b.activate(true);
      }
      bp.hasMove = bp.hasTurn = false;
      bp.poseVersion = ~0ull - 1;  // written back after the step
    }
    if (bp.gliding) {
      int left = std::max(1, world.fixedStepsLeft());
      if (left == 1) {
        b.setWorldTransform(bp.glideTarget);
        bp.gliding = false;
      } else {
        const btTransform& from = b.getWorldTransform();
        btScalar share = btScalar(1) / static_cast<btScalar>(left);
        btTransform at(from.getRotation().slerp(bp.glideTarget.getRotation(), share),
                       from.getOrigin().lerp(bp.glideTarget.getOrigin(), share));
        b.setWorldTransform(at);
      }
      dyn.updateSingleAabb(&b);
    }
    ApplyForces(bp);
    bp.preStepOrigin = b.getWorldTransform().getOrigin();
    bp.preStepRotation = b.getWorldTransform().getRotation();
  }
  SyncJoints();
}

void PhysicsScene::Step(float dt) {
  Sync(dt);
  StepSwept(dt);
  WriteBack();
  ++steps;
  RecordContacts();
  FindFallen();
}

void PhysicsScene::FindFallen() {
  if (steps % kFloorEvery != 0) return;  // a safety net, not a rule of play: a look every 0.2 s will do
  float floor = INFINITY;
  auto lower = [&floor](const btCollisionObject& o) {
    if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) floor = std::min(floor, p->m_aabbMin.y());
  };
  // Static colliders, and kinematic bodies where they were placed: a kinematic piece that a level
  // sends down and away (and the triggers riding it) would drag the floor down with it.
  for (auto& cp : colliders)
    if (cp->own && !cp->body) lower(*cp->own);
  for (auto& bp : bodies)
    if (bp->inWorld && bp->builtKinematic) floor = std::min(floor, bp->placedBottom);
  if (!std::isfinite(floor)) return;  // no level geometry: no floor
  for (auto& bp : bodies) {
    const btRigidBody& b = *bp->bt;
    if (!bp->inWorld || bp->builtKinematic || !b.isActive() || !b.getBroadphaseHandle()) continue;
    if (b.getBroadphaseHandle()->m_aabbMax.y() >= floor - kFloorMargin) continue;
    Object& o = bp->rb->object();
    if (o.destroying() || std::any_of(fallen.begin(), fallen.end(), [&o](auto& f) { return f.get() == &o; }))
      continue;
    fallen.emplace_back(&o);
  }
}

void PhysicsScene::RemoveFallen() {
  std::vector<Ref<Object>> batch = std::move(fallen);
  fallen.clear();
  for (auto& ref : batch) {
    Object* o = ref.get();
    if (!o || o->destroying()) continue;
    Log::Info(Str("physics: ", o->name(), " fell below the world's floor and was removed"));
    world.Destroy(o);
    std::vector<Ref<Behaviour>> hear;  // hooks may add components
    for (auto& c : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) hear.emplace_back(b);
    for (auto& b : hear)
      if (b) b->OnFellOutOfWorld();
  }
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
      if (bp.poseVersion == ~0ull - 1) moved.push_back(&bp);
      continue;
    }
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
  if (nested)
    std::stable_sort(moved.begin(), moved.end(),
                     [](auto* x, auto* y) { return Depth(x->rb->transform()) < Depth(y->rb->transform()); });
  for (auto* bp : moved) {
    btTransform tr = bp->bt->getWorldTransform() * bp->principal.inverse();
    bp->rb->transform().SetPositionAndRotation(FromBt(tr.getOrigin()),
                                               glm::normalize(FromBt(tr.getRotation())));
  }
  for (auto* bp : moved) bp->poseVersion = bp->rb->transform().poseVersion();
}

}  // namespace ampere
