#pragma once
// RopeChain: a rope made of a chain of short capsule bodies between two authored ends, each held
// to the one before by a ball joint. The first hangs from `startBody` (the world without one), the
// last holds `endBody` if set. The segments are direct children of this object, built when it
// wakes, and are drawn as one round cord in two twisting tones so that it reads as a rope.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace ampere {

class Rigidbody;

class RopeChain : public Behaviour {
 public:
  Vec3 start{0, 0, 0};  // the ends, in this object's space
  Vec3 end{0, -2, 0};
  Ref<Rigidbody> startBody;  // null: hangs from the world
  Ref<Rigidbody> endBody;    // optional: held at `end`
  int segments = 8;
  float radius = 0.05f;
  float segmentMass = 0.05f;
  // Keeps the chain in the plane of its ends (no drift towards or away from the camera).
  bool planar = true;
  std::string segmentTag = "Rope";
  Color color{0.78f, 0.58f, 0.38f, 1};
  Color stripeColor{0.62f, 0.42f, 0.26f, 1};

  void Awake() override;
  void Visit(Fields& f) override;

  // The segments' objects, top first (empty before it wakes; a destroyed one reads null).
  const std::vector<Ref<Object>>& segmentObjects() const { return built_; }
  // Points along the rope now, from the start to the end (segments + 1 of them).
  std::vector<Vec3> Points() const;

 private:
  void Build();
  std::vector<Ref<Object>> built_;
  float length_ = 0;  // of one segment
};

}  // namespace ampere
