#pragma once
// A control the player can press and select (buttons, sliders). While pressed, its target
// graphic is tinted by pressedColor.
#include "engine/core/behaviour.h"
#include "engine/ui/graphic.h"

namespace ampere {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool pressed() const { return pressed_; }
  // The tint the target graphic is drawn with now (multiplied with its colour).
  Color tint() const;
  Graphic* graphic() const;
  void Visit(Fields& f) override;

 protected:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace ampere
