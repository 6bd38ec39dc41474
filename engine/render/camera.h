#pragma once
// Camera: looks along its transform's forward axis (+Z) with +Y up. Perspective (vertical field
// of view) or orthographic (half the view's height). Screen positions are pixels with the
// origin at the bottom left, on the world's screen (1080 x 1920 unless the window says else).
// Live cameras draw in increasing depth, each clearing as its clear flags say.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace ampere {

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;  // degrees, vertical
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  float depth = 0;
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Drawn after the interface, inside `screenRect` (x, y, width, height in pixels, bottom-left
  // origin): a 3D picture inside a screen, such as a shop's preview. A UiViewport keeps it placed.
  bool overUi = false;
  Vec4 screenRect{0, 0, 0, 0};

  // The first live camera tagged "MainCamera" in the current world, or null.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // A ray from the near plane through a screen point (z is ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;
  // x, y in pixels; z the distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Viewport points run 0..1 across the screen.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  // For drawing: world to GL eye space (looking down -z), and GL clip space.
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override { OnNotLive(); }
};

}  // namespace ampere
