#pragma once
// A UI image: a colour (and later a sprite) with a fill amount.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace ampere {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  Color color = Color::White();
  float fillAmount = 1;  // 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  void Visit(Fields& f) override;
};

}  // namespace ampere
