/*
 * Converts points between world, viewport and screen space, builds the matrices for drawing, and
 * finds the main camera. Screen conversions go through the viewport ones, and rays start from a
 * screen point placed on the near plane. One list shared by all worlds, filled by OnLive and
 * emptied by OnNotLive, backs the search for the main camera. Visit exchanges the settings with
 * serialized data and rejects unusable ones on reading.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/serialize/fields.h"

namespace ampere {

template <>
struct EnumNames<CameraClear> {
  static constexpr std::pair<const char*, CameraClear> values[] = {{"SolidColor", CameraClear::SolidColor},
                                                                   {"Depth", CameraClear::Depth},
                                                                   {"Nothing", CameraClear::Nothing}};
};

namespace {

// Live cameras of every world, in the order they became live.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

// The lowest sequence() wins, whatever the order of the list. Cameras of other worlds, and those
// whose object is being destroyed, can still be listed and are passed over.
Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : LiveCameras())
    if (c->object().world() == w && c->CompareTag("MainCamera") && !c->object().destroying() &&
        (!best || c->sequence() < best->sequence()))
      best = c;
  return best;
}

void Camera::OnLive() { LiveCameras().push_back(this); }

// Erasing a pointer that is not in the list does nothing, so OnFree can call this again after the
// camera has already left.
void Camera::OnNotLive() {
  auto& v = LiveCameras();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int Camera::pixelWidth() const {
  World* w = object().world();
  return w ? Input::Of(*w).screenWidth() : 1080;
}

int Camera::pixelHeight() const {
  World* w = object().world();
  return w ? Input::Of(*w).screenHeight() : 1920;
}

// The rectangle counts only for an overUi camera and only once it has a positive size; until then
// the whole screen's shape is used. pixelWidth and pixelHeight ignore the rectangle.
float Camera::aspect() const {
  if (overUi && screenRect.z > 0 && screenRect.w > 0) return screenRect.z / screenRect.w;
  return static_cast<float>(pixelWidth()) / std::max(1, pixelHeight());
}

// Divides the camera-space offset by the half extents of the view at that depth. With a 90 degree
// field of view halfH is 1, so a point 10 ahead and 5 up gives ndc.y 0.5 and viewport y 0.75. In
// perspective, a point level with the camera has no projection and yields the centre, and one
// behind it comes out mirrored with a negative z, so check z before using x and y.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = transform().InverseTransformDirection(world - transform().position());
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  float halfW = halfH * aspect();
  Vec2 ndc = orthographic ? Vec2{local.x / halfW, local.y / halfH}
                          : (std::fabs(local.z) > 1e-6f
                                 ? Vec2{local.x / (local.z * halfW), local.y / (local.z * halfH)}
                                 : Vec2{0, 0});
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z};
}

// Undoes WorldToViewportPoint: viewport y 0.75 at z 10 with a 90 degree view gives back 5 up. In
// perspective the offset scales with z, so at z 0 each x and y lands on the camera's own position.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  float halfW = halfH * aspect();
  Vec2 ndc{v.x * 2 - 1, v.y * 2 - 1};
  Vec3 local = orthographic ? Vec3{ndc.x * halfW, ndc.y * halfH, v.z}
                            : Vec3{ndc.x * halfW * v.z, ndc.y * halfH * v.z, v.z};
  return transform().position() + transform().TransformDirection(local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint({s.x / std::max(1, pixelWidth()), s.y / std::max(1, pixelHeight()), s.z});
}

// Orthographic rays are parallel, so they differ only in origin. Perspective rays fan out from the
// camera's position, and a near plane above 0 keeps that difference from being zero.
Ray Camera::ScreenPointToRay(Vec3 screen) const {
  Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  return ScreenPointToRay({viewport.x * pixelWidth(), viewport.y * pixelHeight(), 0});
}

// The pose takes only position and rotation, so the transform's scale is not applied to the view.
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

void Camera::Visit(Fields& f) {
  f("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)(
      "orthographic", orthographic)("orthographicSize", orthographicSize);
  f("depth", depth)("clearFlags", clearFlags)("backgroundColor", backgroundColor)("overUi", overUi);
  // The checks apply to loaded values only, and by then the fields have already been overwritten.
  if (!f.reading()) return;
  // Written as negated comparisons so that NaN, which fails every comparison, is rejected too.
  if (!(fieldOfView > 0 && fieldOfView < 180))
    ThrowFieldError(f.FieldPath("fieldOfView"), "must be between 0 and 180 degrees");
  if (!(nearClipPlane > 0)) ThrowFieldError(f.FieldPath("nearClipPlane"), "must be above 0");
  if (!(farClipPlane > nearClipPlane))
    ThrowFieldError(f.FieldPath("farClipPlane"), "must be beyond the near plane");
  if (!(orthographicSize > 0)) ThrowFieldError(f.FieldPath("orthographicSize"), "must be above 0");
}

AMPERE_COMPONENT(Camera);

}  // namespace ampere
