// The sync before a step (transforms into the simulation), the step, and the write-back of the
// moved bodies' poses.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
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
      b.setWorldTransform(tr);
      // A kinematic body sweeps from where it was, so it pushes what it meets.
      if (!bp.builtKinematic || bp.poseVersion == ~0ull) b.setInterpolationWorldTransform(tr);
      if (!bp.builtKinematic) b.activate(true);
      dyn.updateSingleAabb(&b);
      bp.poseVersion = t.poseVersion();
    }
    if (dt <= 0) continue;
    stepDt = dt;
    if (bp.hasMove || bp.hasTurn) {
      btTransform pose = b.getWorldTransform() * bp.principal.inverse();
      if (bp.hasMove) pose.setOrigin(ToBt(bp.movePosition));
      if (bp.hasTurn) pose.setRotation(ToBt(bp.moveRotation));
      btTransform tr = pose * bp.principal;
      b.setWorldTransform(tr);
      if (!bp.builtKinematic) {
        b.setInterpolationWorldTransform(tr);
        b.activate(true);
      }
      bp.hasMove = bp.hasTurn = false;
      bp.poseVersion = ~0ull - 1;  // written back after the step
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
