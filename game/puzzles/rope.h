#pragma once
// One rope of a rope-cut level, on the rope's root object: names the phone hanging on it. The
// rope's segments (colliders tagged "Rope") are the root's direct children.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class Rope : public Behaviour {
 public:
  Ref<Transform> phone;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<Rope>& t);

  // Free for the scene's event bindings: the phone keeps upright and its sideways place.
  void CutMethod();

  // The ropes of the open scenes that are live, in the order they came live.
  static const std::vector<Ref<Rope>>& Live();
};

}  // namespace ampere::game
