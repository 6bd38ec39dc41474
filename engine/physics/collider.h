#pragma once
// Colliders: the shapes objects collide and are found with. A collider belongs to the nearest
// rigid body on its object or an ancestor (several colliders on child objects make one
// compound body); without one it is static. Any collider can be switched to a trigger, which
// reports overlaps instead of colliding.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/proxy_link.h"

namespace ampere {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  // Ends the collider's current contacts (their exits are sent) and starts over as the new kind.
  void SetIsTrigger(bool trigger);
  // Offset of the shape in the object's own space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The body this collider moves with; null for a static collider (or while not live).
  Rigidbody* attachedRigidbody() const;
  // The point of the collider nearest to a world point (the point itself when inside).
  Vec3 ClosestPoint(Vec3 worldPoint) const;

  void Visit(Fields& f) override;

 protected:
  // Geometry or flags changed: the shape is rebuilt before the next physics step or query.
  void Changed();
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsScene;
  ProxyLink<ColliderProxy> proxy_;  // its record in the physics scene, while live
  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0;
};

class BoxCollider final : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s);
  void Visit(Fields& f) override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  void Visit(Fields& f) override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height includes both caps.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  void Visit(Fields& f) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A triangle mesh. A convex mesh collides as its convex hull and works on any body; a
// non-convex one is exact for static and kinematic use, and acts as its hull on moving
// bodies and as a trigger.
class MeshCollider final : public Collider {
 public:
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  // Three indices into `vertices` per triangle. False (and nothing changes) for a bad mesh.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  void Visit(Fields& f) override;

 private:
  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace ampere
