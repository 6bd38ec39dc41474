#pragma once
// Physics queries and settings of the current world: ray casts, overlap spheres, gravity and
// the layer collision matrix.
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace ampere {

class Collider;
class Rigidbody;
class Transform;

// What a ray hit. Its pointers are a loan: valid for the call that receives the hit; keep a
// Ref to hold the collider longer.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // facing back along the ray
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = ~0;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  // Closest hit along the ray. Colliders the ray starts inside are not hit.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }
  // Every collider whose volume meets the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(
      Vec3 centre, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vec3 gravity();
  static void SetGravity(Vec3 g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Whether queries find triggers unless told otherwise (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  // Brings the simulation up to date with moved transforms (queries do this themselves).
  static void SyncTransforms();
};

}  // namespace ampere
