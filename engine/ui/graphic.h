#pragma once
// What images and text labels share: a colour, whether they catch pointer presses, and their
// rectangle.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace ampere {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // The element's rectangle holder; null when the object has none (then it is 100 x 100
  // around its position).
  RectTransform* rectTransform() const;
  void GetWorldCorners(Vec3 corners[4]) const;
  // The element holds this screen point (through its rotation and scale).
  bool ContainsScreenPoint(Vec2 screen, Vec2 minSize = {0, 0}) const;
  void Visit(Fields& f) override;
};

}  // namespace ampere
