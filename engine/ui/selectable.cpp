#include "engine/ui/selectable.h"

#include "engine/serialize/fields.h"

namespace ampere {

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().GetComponent<Graphic>();
}

Color Selectable::tint() const {
  if (!interactable) return disabledColor;
  if (pressed_) return pressedColor;
  return Color::White();
}

void Selectable::Visit(Fields& f) {
  f("interactable", interactable)("targetGraphic", targetGraphic)("pressedColor", pressedColor);
  f("disabledColor", disabledColor);
}

AMPERE_COMPONENT(Selectable);

}  // namespace ampere
