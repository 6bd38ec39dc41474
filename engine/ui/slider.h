#pragma once
// A UI slider: a value in a range.
#include "engine/core/behaviour.h"

namespace ampere {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  void SetValue(float v);  // clamped to the range
  float normalizedValue() const;
  void Visit(Fields& f) override;

 private:
  float value_ = 0;
};

}  // namespace ampere
