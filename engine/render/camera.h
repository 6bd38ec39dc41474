#pragma once
// Cameras: perspective or orthographic views of the scene, and the maths between screen
// pixels (origin bottom left, y up) and world points. Cameras look along their forward (+z).
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/serialize/fields.h"

namespace ampere {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras draw in increasing depth
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The camera tagged "MainCamera" (else the first live one) of the current world.
  static Camera* main();

  // The screen this camera draws to: the world's input screen unless overridden (offscreen).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  void SetTargetSize(int width, int height);  // 0 x 0: follow the screen again

  Mat4 viewMatrix() const;        // world -> GL eye space (looking down -z)
  Mat4 projectionMatrix() const;  // GL clip space

  // Screen points carry the distance in front of the camera in z (world units).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;

  void Visit(Fields& f) override;

 private:
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace ampere
