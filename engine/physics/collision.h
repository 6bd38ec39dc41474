#pragma once
// What a collision contact tells each of the two objects: the other collider (and through it
// the other object's tag, name, parent and components), the contact points and the speeds.
#include <vector>

#include "engine/core/math.h"

namespace ampere {

class Collider;
class Rigidbody;
class Object;
class Transform;

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // points from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Valid for the duration of the call that receives it.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0, 0, 0};  // the other's velocity minus this one's
  Vec3 impulse{0, 0, 0};           // total impulse that resolved the contact this step

  Object& gameObject() const;
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace ampere
