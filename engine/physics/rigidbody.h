#pragma once
// Rigidbody: puts an object (and the colliders on it and its children) under the physics
// simulation. Kinematic bodies follow their transform and push others; dynamic ones are moved
// by gravity, forces and contacts, and move their transform.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/proxy_link.h"

namespace ampere {

struct BodyProxy;

enum class ForceMode {
  Force,           // mass-dependent, over the step
  Acceleration,    // mass-independent, over the step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

// Freezes per world axis; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);  // must be above zero; other values are refused with an error line
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  void ClearConstraints() { SetConstraints(RigidbodyConstraints::None); }

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);
  void Stop() {
    SetVelocity({0, 0, 0});
    SetAngularVelocity({0, 0, 0});
  }

  // The body's pose in the simulation.
  Vec3 position() const;
  Quat rotation() const;
  // Moves the body there during the next physics step (kinematic bodies sweep and push).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Forces and torques take effect in the next physics step.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // A blast at `position`: pushes along the line from the centre to the body's closest point,
  // falling off linearly to nothing at `radius` (0: no fall-off); nothing beyond the radius.
  // An upwards modifier lowers the centre for the direction, lifting the body more.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsScene;
  void Changed(bool structure);
  ProxyLink<BodyProxy> proxy_;  // its record in the physics scene, while live
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace ampere
