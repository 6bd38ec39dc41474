/*
 * Holds a number between two ends and maps it both ways: to the anchors of the fill and handle,
 * and back from a pointer position. Presses and drags go through SetFromPointer and
 * SetNormalizedValue to SetValue, which stores the number, updates the visuals and then calls the
 * bindings. Loading only stores the number; OnLive brings the visuals in line with it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/serialize/fields.h"

namespace ampere {

template <>
struct EnumNames<SliderDirection> {
  static constexpr std::pair<const char*, SliderDirection> values[] = {
      {"LeftToRight", SliderDirection::LeftToRight},
      {"RightToLeft", SliderDirection::RightToLeft},
      {"BottomToTop", SliderDirection::BottomToTop},
      {"TopToBottom", SliderDirection::TopToBottom}};
};

float Slider::Clamp(float v) const {
  // The ends may be authored in either order, but std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping, so dragging on past an end calls nothing.
  if (value_ == before) return;
  // Loops over a copy, so a binding may edit onValueChanged. value_ is read at each call: if a
  // binding sets the slider again, the later ones get the newer value.
  auto bindings = onValueChanged;
  for (auto& b : bindings) {
    // Without an authored argument a float operation gets the new value.
    if (std::holds_alternative<std::monostate>(b.arg))
      b.InvokeWith(value_);
    else
      b.Invoke();
  }
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Swapped ends work too: 4 on a range from 10 to 0 gives (4 - 10) / (0 - 10) = 0.6.
  return math::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    // Only the slider's own axis is cut; the other keeps 0 to 1. At t = 0.25 a reversed fill spans
    // 0.75 to 1, and the handle's two anchors meet at 0.75.
    Vec2 lo(0, 0), hi(1, 1);
    if (reverse)
      lo[axis] = 1 - t;
    else
      hi[axis] = t;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0, 0), hi(1, 1);
    lo[axis] = hi[axis] = reverse ? 1 - t : t;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  if (!IsInteractable()) return;
  // The fill's parent (the fill area) spans the track; else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* fill = fillRect.get())
    if (Transform* p = fill->transform().parent()) track = p->object().GetComponent<RectTransform>();
  if (!track) track = object().GetComponent<RectTransform>();
  if (!track) return;
  track->Sync();
  Vec2 local(glm::inverse(track->transform().localToWorld()) * Vec4(screen, 0, 1));
  Rect r = track->rect();
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // The rect is placed around the pivot, so its minimum comes off first: local 50 on a track 200
  // wide that starts at -100 gives 0.75, or 0.25 when reversed.
  float t = math::Clamp01((local[axis] - r.min()[axis]) / size);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

void Slider::Visit(Fields& f) {
  Selectable::Visit(f);
  f("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("direction", direction);
  f("fillRect", fillRect)("handleRect", handleRect)("onValueChanged", onValueChanged);
  float v = value_;
  f("value", v);
  // The range and wholeNumbers are visited before this so that the clamp uses the loaded ones; no
  // binding runs.
  if (f.reading()) value_ = Clamp(v);
}

AMPERE_COMPONENT(Slider);

}  // namespace ampere
