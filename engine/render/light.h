#pragma once
// Lights: one directional light (shining along its forward) plus a hemisphere ambient (the
// ambient colour from above, the ground colour from below) is what the renderer shades with.
// The light casts soft shadows unless told not to. Without a light, a soft default from above
// is used.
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
  Color groundColor{-1, -1, -1, 1};           // ambient from below; unset (negative): the ambient colour
  bool shadows = true;
  float shadowStrength = 0.6f;  // 0: no darkening, 1: black where the sun is hidden
  float rimStrength = 0.0f;     // brightens edges seen side-on
  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override { OnNotLive(); }
};

}  // namespace ampere
