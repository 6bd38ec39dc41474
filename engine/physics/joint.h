#pragma once
// Joints: hold the body on this object to another body, or to the world, at an anchor point. A
// ball joint lets the pair turn freely about the point; a hinge only about one axis. A joint lets
// go when either body goes (destroyed, deactivated, its object gone) and for good when broken or
// when its connected body is destroyed; it never pins a body to the world in that body's place.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/proxy_link.h"

namespace ampere {

class Rigidbody;
struct JointProxy;

class Joint : public Component {
 public:
  // The other body; null holds this body to the world.
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  // The point held, in this object's space.
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(Vec3 a);
  // The same point in the connected body's object space (the world's without one). Worked out
  // from the anchor when the joint is first made, unless authored.
  Vec3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec3 a);
  // Whether the two bodies still collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }

  // Lets go for good: the bodies move apart from the next step on.
  void Break();
  bool broken() const { return broken_; }
  // Holding two bodies (or one to the world) in the simulation now.
  bool holding() const;

  void Visit(Fields& f) override;

 protected:
  void Changed();
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override;
  ProxyLink<JointProxy> proxy_;

 private:
  friend struct PhysicsScene;
  Ref<Rigidbody> connectedBody_;
  bool wantsBody_ = false;  // a body was named: without it the joint holds nothing
  Vec3 anchor_{0, 0, 0};
  Vec3 connectedAnchor_{0, 0, 0};
  bool autoConnectedAnchor_ = true;
  bool enableCollision_ = false;
  bool broken_ = false;
};

// Point to point: the two anchors stay together, every turn is free.
class BallJoint final : public Joint {};

// Turns only about `axis` (this object's space), optionally between two angles (degrees).
class HingeJoint final : public Joint {
 public:
  Vec3 axis() const { return axis_; }
  void SetAxis(Vec3 a);
  bool useLimits() const { return useLimits_; }
  float minAngle() const { return min_; }
  float maxAngle() const { return max_; }
  void SetLimits(float minDegrees, float maxDegrees);
  // The turn from where the joint was made, in degrees (0 while not holding).
  float angle() const;

  void Visit(Fields& f) override;

 private:
  friend struct PhysicsScene;
  Vec3 axis_{0, 0, 1};
  Vec3 connectedAxis_{0, 0, 1};  // the axis in the connected frame when made
  bool useLimits_ = false;
  float min_ = -180, max_ = 180;
};

}  // namespace ampere
