#pragma once
// A scrolling view: dragging on it moves its content (horizontally and/or vertically), kept
// within the view unless the content is smaller. Lists scroll inside a RectMask2D.
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

class ScrollRect : public Component, public IDragHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  bool clamped = true;

  // 0 at the bottom (left), 1 at the top (right) of the content.
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float t);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float t);
  // Moves the content by a screen-pixel delta (what a drag does).
  void ScrollBy(Vec2 screenDelta);

  void OnDrag(PointerEventData& data) override { ScrollBy(data.delta); }
  void Visit(Fields& f) override;

 private:
  // How far the content can move on an axis from its lowest to its highest place.
  float Range(int axis);
  void Clamp();
};

}  // namespace ampere
