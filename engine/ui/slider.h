#pragma once
// A UI slider: a value in a range, shown by a fill rectangle (and a handle) stretched to the
// value; dragging on it sets the value. onValueChanged bindings are called with the new value.
#include <vector>

#include "engine/serialize/operation_binding.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace ampere {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<FloatBinding> onValueChanged;  // an authored float arg is replaced by the value

  float value() const { return value_; }
  void SetValue(float v);  // clamped to the range (and rounded with wholeNumbers)
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  static void Describe(TypeBuilder<Slider>& type) { type.Op("SetValue", &Slider::SetValue); }
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  // Stretches the fill (and places the handle) to the value.
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void Visit(Fields& f) override;

 protected:
  void OnLive() override { UpdateVisuals(); }

 private:
  float Clamp(float v) const;
  void SetFromPointer(Vec2 screen);
  float value_ = 0;
};

}  // namespace ampere
