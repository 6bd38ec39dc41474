#pragma once
// Lights: one directional light (shining along its forward) plus an ambient colour is what the
// renderer shades with. Without a light, a soft default from above is used.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace ampere {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  Color ambientColor{0.42f, 0.44f, 0.5f, 1};  // the scene's ambient light, taken from the main light
  void Visit(Fields& f) override;
};

}  // namespace ampere
