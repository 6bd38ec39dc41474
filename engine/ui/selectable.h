#pragma once
// A control the player can press and select (buttons, sliders). While pressed, its target
// graphic is tinted by pressedColor and the control is drawn squashed (pressedScale), springing
// back when let go.
#include "engine/core/behaviour.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_motion.h"

namespace ampere {

class Selectable : public Component, public UiMotionSource {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;  // 1: no squash
  // Interactable, live, and not inside a canvas group that turned interaction off.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  // The tint the target graphic is drawn with now (multiplied with its colour).
  Color tint() const;
  Graphic* graphic() const;
  bool Motion(double now, UiMotion& out) override;
  void Visit(Fields& f) override;

 protected:
  friend class EventSystem;
  bool pressed_ = false;

 private:
  bool drawnPressed_ = false;
  double releasedAt_ = -1;
};

}  // namespace ampere
