#pragma once
// Keeps an interface element over a point of the 3D world, as the main camera sees it: a label
// on a gate, a name over a prop. The element's pivot sits on the point; a point behind the camera
// leaves it where it was.
#include "engine/core/behaviour.h"

namespace ampere {

class WorldAnchor : public Behaviour {
 public:
  Ref<Transform> target;  // empty: the nearest ancestor that is not interface
  Vec3 offset{0, 0, 0};   // added to the target's position, in world units

  void LateUpdate() override;
  void Visit(Fields& f) override;
  // Places the element now (also called on every late step).
  void Place();
};

}  // namespace ampere
