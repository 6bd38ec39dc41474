#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ampere {

template <>
struct EnumNames<CameraClear> {
  static constexpr std::pair<const char*, CameraClear> values[] = {{"SolidColor", CameraClear::SolidColor},
                                                                   {"Depth", CameraClear::Depth},
                                                                   {"Nothing", CameraClear::Nothing}};
};

Camera* Camera::main() {
  World* world = World::current();
  if (!world) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : world->FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

static const Input* InputOf(const Camera& c) {
  World* w = c.object().world() ? c.object().world() : World::current();
  return w ? &w->input() : nullptr;
}

int Camera::pixelWidth() const {
  if (targetWidth_ > 0) return targetWidth_;
  const Input* in = InputOf(*this);
  return in ? in->screenWidth() : 1080;
}

int Camera::pixelHeight() const {
  if (targetHeight_ > 0) return targetHeight_;
  const Input* in = InputOf(*this);
  return in ? in->screenHeight() : 1920;
}

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::SetTargetSize(int width, int height) {
  targetWidth_ = width;
  targetHeight_ = height;
}

Mat4 Camera::viewMatrix() const {
  Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The world looks along +z; GL eye space looks along -z.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                      nearClipPlane, farClipPlane);
  return glm::perspective(fieldOfView * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  Vec3 ndc = Vec3(clip) / w;
  float distance = glm::dot(world - transform().position(), transform().forward());
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
  float halfH = orthographic ? orthographicSize : d * std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  float halfW = halfH * aspect();
  return transform().position() + transform().rotation() * Vec3(nx * halfW, ny * halfH, d);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return {origin, transform().forward()};
  Vec3 far = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
  return {origin, glm::normalize(far - origin)};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), 0});
}

void Camera::Visit(Fields& f) {
  f("orthographic", orthographic)("fieldOfView", fieldOfView)("orthographicSize", orthographicSize);
  f("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)("depth", depth);
  f("clearFlags", clearFlags)("backgroundColor", backgroundColor);
}

AMPERE_COMPONENT(Camera);

}  // namespace ampere
