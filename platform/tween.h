#pragma once
// Tweens: timed interpolations of positions, rotations, scales, colours, slider values and
// image fills, in game time (the time scale stretches them).
//
//   tween::Move(transform(), slot->position(), 0.7f).OnComplete(*this, &UIManager::KeyArrived);
//   tween::Rotate(phone, {360, 90, 0}, 0.7f, RotateMode::Beyond360).SetEase(Ease::Linear).SetDelay(0.05f);
//   tween::Kill(carrier);  // stop what runs on it, leaving it where it is
//
// A tween stops silently (no completion) once its target is destroyed. Completion callbacks run
// on the main thread inside the frame; they may start and kill tweens.
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace ampere {

class Component;
class Object;
class Transform;
class MeshRenderer;
class Image;
class Text;
class Slider;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// How a rotation tween turns. Shortest takes the shortest way to the end pose; Beyond360
// interpolates the Euler angles as given, so (0, 0, 0) to (360, 0, 0) is one full turn about x.
enum class RotateMode { Shortest, Beyond360 };

namespace detail {
struct TweenState;
}

// A handle to a started tween. Copies share the tween; a default or finished handle is inert.
class Tween {
 public:
  Tween() = default;
  explicit Tween(const std::shared_ptr<detail::TweenState>& state) : state_(state) {}  // made by the kit

  Tween& SetEase(Ease ease);
  // Waits this long (game time) before starting; the start value is read when the wait ends.
  // Ignored once the tween has started.
  Tween& SetDelay(float seconds);
  Tween& OnComplete(std::function<void()> callback);
  // Calls owner.*fn on completion, and not at all if the owner has been destroyed by then.
  template <class T>
  Tween& OnComplete(T& owner, void (T::*fn)()) {
    return OnComplete([ref = Ref<T>(&owner), fn] {
      if (T* o = ref.get()) (o->*fn)();
    });
  }
  // Stops the tween; with `complete`, first sets its end value and runs its completion.
  void Kill(bool complete = false);
  // Running or waiting for its delay.
  bool active() const;

 private:
  std::weak_ptr<detail::TweenState> state_;
};

namespace tween {

// The eased progress at linear progress t (clamped to 0..1).
float Evaluate(Ease ease, float t);

Tween Move(Transform& target, Vec3 to, float duration);
Tween MoveX(Transform& target, float to, float duration);
Tween MoveY(Transform& target, float to, float duration);
Tween MoveZ(Transform& target, float to, float duration);
Tween LocalMove(Transform& target, Vec3 to, float duration);
Tween LocalMoveX(Transform& target, float to, float duration);
Tween LocalMoveY(Transform& target, float to, float duration);
Tween LocalMoveZ(Transform& target, float to, float duration);

// To Euler angles in degrees.
Tween Rotate(Transform& target, Vec3 toDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& target, Vec3 toDegrees, float duration, RotateMode mode = RotateMode::Shortest);

Tween Scale(Transform& target, Vec3 to, float duration);
Tween Scale(Transform& target, float to, float duration);
Tween ScaleX(Transform& target, float to, float duration);
Tween ScaleY(Transform& target, float to, float duration);
Tween ScaleZ(Transform& target, float to, float duration);
// Kicks the scale out by `punch` and lets it spring back to where it was: it swings out and
// back `vibrato` times, each swing smaller; `elasticity` (0..1) is how far the swings back go
// past the rest scale. The ease does not apply.
Tween PunchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Colours: the renderer's own material, a UI image or a text label. Fade changes alpha only.
Tween Tint(MeshRenderer& target, Color to, float duration);
Tween Tint(Image& target, Color to, float duration);
Tween Tint(Text& target, Color to, float duration);
Tween Fade(Image& target, float alpha, float duration);
Tween Fade(Text& target, float alpha, float duration);

Tween Value(Slider& target, float to, float duration);      // clamped to the slider's range
Tween FillAmount(Image& target, float to, float duration);  // clamped to 0..1

// Any value, read and written through the given functions. They are called only while `owner`
// lives; the tween counts as a tween of `owner` for Kill.
Tween To(Component& owner, std::function<float()> get, std::function<void(float)> set, float to,
         float duration);
Tween To(Component& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
Tween To(Component& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
         float duration);

// Stops every tween of this component (or of any component of this object); with `complete`,
// each first jumps to its end and runs its completion. Returns how many were stopped.
int Kill(const Component& target, bool complete = false);
int Kill(const Object& target, bool complete = false);

}  // namespace tween
}  // namespace ampere
