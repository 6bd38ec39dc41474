/*
 * Turns a control's pressed flag into what is drawn: a tint for its graphic and a squash about its
 * centre. Motion compares the flag with the state it last drew to notice a release, so it has to
 * be called as frames are drawn. A control that is not interactable takes the disabled tint even
 * when pressed, but the squash still follows the flag.
 */
#include "engine/ui/selectable.h"

#include <cmath>

#include "engine/serialize/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::On(object()).interactable;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().GetComponent<Graphic>();
}

Color Selectable::tint() const {
  if (!IsInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  return Color::White();
}

bool Selectable::Motion(double now, UiMotion& out) {
  // A press and release that both fall between two calls is not seen here and starts no spring.
  if (drawnPressed_ && !pressed_) releasedAt_ = now;
  drawnPressed_ = pressed_;
  float s = 1;
  if (pressed_) {
    s = pressedScale;
  } else if (releasedAt_ >= 0 && now - releasedAt_ < 0.4) {
    // A damped spring from the squash back through a small overshoot to rest.
    float t = static_cast<float>(now - releasedAt_);
    // Continues from the squash without a jump: with pressedScale 0.92 it gives 0.92 at t = 0,
    // about 1.022 at 0.143 s, and is within about 0.002 of rest at the 0.4 s cut.
    s = 1 - (1 - pressedScale) * std::exp(-9 * t) * std::cos(22 * t);
  } else {
    return false;
  }
  auto* rt = object().GetComponent<RectTransform>();
  out = UiMotion::About(rt ? rt->worldRect().center() : Vec2(transform().position()), s);
  return true;
}

void Selectable::Visit(Fields& f) {
  f("interactable", interactable)("targetGraphic", targetGraphic)("pressedColor", pressedColor);
  f("disabledColor", disabledColor)("pressedScale", pressedScale);
}

AMPERE_COMPONENT(Selectable);

}  // namespace ampere
