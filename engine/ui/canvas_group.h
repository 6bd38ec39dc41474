#pragma once
// Fades and switches a whole part of the interface: its alpha multiplies every graphic below
// it; without interactable the controls below ignore presses; without blocksRaycasts presses
// pass through to what lies behind.
#include "engine/core/behaviour.h"

namespace ampere {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The combined effect of the groups on `object` and its ancestors.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect On(const Object& object);
  void Visit(Fields& f) override;
};

}  // namespace ampere
