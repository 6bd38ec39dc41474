// Joints in the simulation: each joint's Bullet constraint is made in the sync before a step, once
// both bodies are there, and released before either body leaves, so no constraint ever points at
// a body that is gone.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

Rigidbody* OwnBody(const Joint& j) { return j.object().GetComponent<Rigidbody>(); }

}  // namespace

void PhysicsScene::Add(Joint& j) {
  if (j.proxy_) return;
  auto jp = std::make_unique<JointProxy>();
  jp->joint = &j;
  jp->owner = j.handle();
  j.proxy_ = TakeSlot(jp.get());
  joints.push_back(std::move(jp));
}

void PhysicsScene::Remove(Joint& j) {
  JointProxy* jp = j.proxy_.get();
  if (!jp) return;
  ReleaseJoint(*jp);
  GiveBackSlot(j.proxy_.slot());
  j.proxy_.Reset();
  joints.erase(std::find_if(joints.begin(), joints.end(), [jp](auto& p) { return p.get() == jp; }));
}

void PhysicsScene::ReleaseJoint(JointProxy& jp) {
  if (jp.bt) {
    dyn.removeConstraint(jp.bt.get());
    jp.bt.reset();
    // What the joint held may be asleep: it must fall now, not when something nudges it.
    if (jp.a) jp.a->bt->activate(true);
    if (jp.b) jp.b->bt->activate(true);
  }
  jp.a = jp.b = nullptr;
  jp.dirty = true;
}

void PhysicsScene::ReleaseJointsOf(const BodyProxy& bp) {
  for (auto& jp : joints)
    if (jp->a == &bp || jp->b == &bp) ReleaseJoint(*jp);
}

void PhysicsScene::SyncJoints() {
  for (auto& owned : joints) {
    JointProxy& jp = *owned;
    Joint& j = *jp.joint;
    Rigidbody* own = OwnBody(j);
    Rigidbody* other = j.connectedBody_.get();
    if (j.wantsBody_ && !other) j.broken_ = true;  // its body was destroyed: let go for good
    BodyProxy* a = own ? own->proxy_.get() : nullptr;
    BodyProxy* b = other ? other->proxy_.get() : nullptr;
    bool ready = !j.broken_ && a && (!other || b) && a != b;
    if (!ready) {
      ReleaseJoint(jp);
      continue;
    }
    if (jp.bt && !jp.dirty && jp.a == a && jp.b == b) continue;
    ReleaseJoint(jp);
    MakeJoint(jp, *a, b);
  }
}

void PhysicsScene::MakeJoint(JointProxy& jp, BodyProxy& a, BodyProxy* b) {
  Joint& j = *jp.joint;
  Transform& ta = j.transform();
  Transform* tb = b ? &b->rb->transform() : nullptr;
  btRigidBody& A = *a.bt;
  Vec3 held = ta.TransformPoint(j.anchor_);
  if (!jp.made && j.autoConnectedAnchor_) j.connectedAnchor_ = tb ? tb->InverseTransformPoint(held) : held;
  Vec3 heldB = tb ? tb->TransformPoint(j.connectedAnchor_) : j.connectedAnchor_;
  btVector3 pivotA = A.getWorldTransform().inverse() * ToBt(held);
  if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
    Vec3 axis = glm::normalize(ta.TransformDirection(hinge->axis_));
    if (!jp.made) hinge->connectedAxis_ = tb ? tb->InverseTransformDirection(axis) : axis;
    btVector3 axisA = A.getWorldTransform().getBasis().transpose() * ToBt(axis);
    std::unique_ptr<btHingeConstraint> h;
    if (b) {
      btRigidBody& B = *b->bt;
      btVector3 pivotB = B.getWorldTransform().inverse() * ToBt(heldB);
      btVector3 axisB =
          B.getWorldTransform().getBasis().transpose() * ToBt(tb->TransformDirection(hinge->connectedAxis_));
      h = std::make_unique<btHingeConstraint>(A, B, pivotA, pivotB, axisA, axisB);
    } else {
      h = std::make_unique<btHingeConstraint>(A, pivotA, axisA);
      // Bullet pins a one-body hinge where the anchor is now; an authored world point wins.
      h->getFrameOffsetB().setOrigin(ToBt(heldB));
    }
    if (hinge->useLimits_) h->setLimit(hinge->min_ * math::kDeg2Rad, hinge->max_ * math::kDeg2Rad);
    jp.bt = std::move(h);
  } else if (b) {
    btRigidBody& B = *b->bt;
    btVector3 pivotB = B.getWorldTransform().inverse() * ToBt(heldB);
    jp.bt = std::make_unique<btPoint2PointConstraint>(A, B, pivotA, pivotB);
  } else {
    auto p = std::make_unique<btPoint2PointConstraint>(A, pivotA);
    p->setPivotB(ToBt(heldB));
    jp.bt = std::move(p);
  }
  dyn.addConstraint(jp.bt.get(), !j.enableCollision_);
  jp.a = &a;
  jp.b = b;
  jp.made = true;
  jp.dirty = false;
  A.activate(true);
  if (b) b->bt->activate(true);
}

}  // namespace ampere
