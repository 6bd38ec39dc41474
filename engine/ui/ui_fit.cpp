/*
 * Compares the element's rectangle with its parent's size less the margins and writes the result
 * as the local scale, replacing whatever scale was there.
 */
#include "engine/ui/ui_fit.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

float UiFit::FitScale() const {
  auto* rt = object().GetComponent<RectTransform>();
  if (!rt) return 1;
  Vec2 room = rt->ParentSize() - Vec2(2 * margin);
  Vec2 size = rt->rect().size();
  float s = 1;
  // An axis without size or room is skipped, which avoids a division by zero and a negative scale.
  // 1000 wide in a parent of 800 with margin 20 gives 760 / 1000 = 0.76.
  if (size.x > 0 && room.x > 0) s = std::min(s, room.x / size.x);
  if (size.y > 0 && room.y > 0) s = std::min(s, room.y / size.y);
  return s;
}

void UiFit::Fit() {
  float s = FitScale();
  Vec3 want(s, s, 1);
  if (transform().localScale() != want) transform().SetLocalScale(want);
}

void UiFit::Visit(Fields& f) { f("margin", margin); }

AMPERE_COMPONENT(UiFit);

}  // namespace ampere
