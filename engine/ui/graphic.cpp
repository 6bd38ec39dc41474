/*
 * Tells where an element lies and whether a screen point hits it, through its RectTransform if it
 * has one, else as a 100 x 100 square in its own space, where minSize has no effect.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

RectTransform* Graphic::rectTransform() const { return object().GetComponent<RectTransform>(); }

void Graphic::GetWorldCorners(Vec3 corners[4]) const {
  if (auto* rt = rectTransform()) {
    rt->GetWorldCorners(corners);
    return;
  }
  const Mat4& m = transform().localToWorld();
  // Same corner order as RectTransform::GetWorldCorners.
  Vec2 pts[4] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(m * Vec4(pts[i], 0, 1));
}

bool Graphic::ContainsScreenPoint(Vec2 screen, Vec2 minSize) const {
  if (auto* rt = rectTransform()) return rt->ContainsScreenPoint(screen, minSize);
  Vec2 local(glm::inverse(transform().localToWorld()) * Vec4(screen, 0, 1));
  return Rect{-50, -50, 100, 100}.Contains(local);
}

void Graphic::Visit(Fields& f) { f("color", color)("raycastTarget", raycastTarget); }

}  // namespace ampere
