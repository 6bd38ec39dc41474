// The tween kinds the game starts.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "kits/tween/punch.h"
#include "kits/tween/tracks.h"
#include "kits/tween/tween_system.h"
#include "platform/tween.h"

namespace ampere::tween {
namespace {

using detail::MakeValueTrack;

// The factories below all end here. Nothing is read or written yet: the system calls Begin in its
// update once the delay has passed, so SetDelay and SetEase can still be chained onto the returned
// handle.
Tween Start(Component& target, std::unique_ptr<detail::Track> track, float duration) {
  TweenSystem* system = TweenSystem::For(target);
  // Chained calls on the empty handle do nothing, so a completion given to it never runs.
  if (!system) {
    Log::Error(Str("tween: no tween system for ", target.object().Path(), "; nothing tweened"));
    return {};
  }
  return system->Add(target, std::move(track), duration);
}

// For accessors that capture something, such as an axis or the caller's functions; MakeValueTrack
// takes plain function pointers, which hold no state.
template <class V>
Tween StartValue(Component& target, std::function<V(Component&)> get, std::function<void(Component&, V)> set,
                 V end, float duration) {
  return Start(target, std::make_unique<detail::ValueTrack<V>>(std::move(get), std::move(set), end),
               duration);
}

// One axis of a vector property; the others stay free for other tweens.
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
Tween StartAxis(Transform& target, int axis, float to, float duration) {
  return StartValue<float>(
      target, [axis](Component& c) { return (static_cast<Transform&>(c).*Get)()[axis]; },
      [axis](Component& c, float v) {
        // The vector is read afresh at each write. With MoveX and MoveY both running from (1, 2,
        // 3), y may be 2.5 by now; a vector kept from the start would put it back to 2.
        auto& t = static_cast<Transform&>(c);
        Vec3 p = (t.*Get)();
        p[axis] = v;
        (t.*Set)(p);
      },
      to, duration);
}

// Beyond360 mixes the angles as plain numbers: y from 0 to 360 makes a full turn, and 350 to 10
// goes back through 340 degrees. Any other mode mixes quaternions along the shorter arc: 0 to 360
// doesn't turn, and 350 to 10 turns 20 degrees.
Tween StartRotation(Transform& target, Vec3 toDegrees, float duration, RotateMode mode, bool local) {
  if (mode == RotateMode::Beyond360) {
    // Euler angles as given: the start is read in [0, 360) and the end is not wrapped.
    if (local)
      return Start(
          target,
          MakeValueTrack<Transform, Vec3>([](Transform& t) { return t.localEulerAngles(); },
                                          [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); }, toDegrees),
          duration);
    return Start(
        target,
        MakeValueTrack<Transform, Vec3>([](Transform& t) { return t.eulerAngles(); },
                                        [](Transform& t, Vec3 v) { t.SetEulerAngles(v); }, toDegrees),
        duration);
  }
  // Whole turns are lost here, and 270 degrees from 0 is reached by turning 90 the other way, as
  // Mix negates an end whose dot product with the start is negative.
  const Quat end = math::Euler(toDegrees);
  if (local)
    return Start(target,
                 MakeValueTrack<Transform, Quat>([](Transform& t) { return t.localRotation(); },
                                                 [](Transform& t, Quat q) { t.SetLocalRotation(q); }, end),
                 duration);
  return Start(target,
               MakeValueTrack<Transform, Quat>([](Transform& t) { return t.rotation(); },
                                               [](Transform& t, Quat q) { t.SetRotation(q); }, end),
               duration);
}

// Swings the scale around its rest: with rest 1 and punch 0.2 on an axis, the first swing peaks at
// 1.2, and the tween ends on 1 because PunchOffset is 0 at progress 1. Apply ignores the eased
// progress, so SetEase doesn't change a punch.
class PunchTrack final : public detail::Track {
 public:
  PunchTrack(Vec3 punch, int vibrato, float elasticity)
      : punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}
  // The scale read here is also where the punch ends, so complete a punch that is mid-swing before
  // the next one begins.
  void Begin(Component& target) override { rest_ = static_cast<Transform&>(target).localScale(); }
  void Apply(Component& target, float linear, float) override {
    static_cast<Transform&>(target).SetLocalScale(rest_ +
                                                  punch_ * PunchOffset(linear, vibrato_, elasticity_));
  }

 private:
  Vec3 punch_;
  int vibrato_;
  float elasticity_;
  Vec3 rest_{1, 1, 1};
};

}  // namespace

Tween Move(Transform& target, Vec3 to, float duration) {
  // The template arguments are spelled out because a lambda isn't converted to a function pointer
  // during deduction. Each write sets all three components, so of a Move and a MoveX on one
  // target, the one added later decides x.
  return Start(target,
               MakeValueTrack<Transform, Vec3>([](Transform& t) { return t.position(); },
                                               [](Transform& t, Vec3 v) { t.SetPosition(v); }, to),
               duration);
}
Tween MoveX(Transform& target, float to, float duration) {
  return StartAxis<&Transform::position, &Transform::SetPosition>(target, 0, to, duration);
}
Tween MoveY(Transform& target, float to, float duration) {
  return StartAxis<&Transform::position, &Transform::SetPosition>(target, 1, to, duration);
}
Tween MoveZ(Transform& target, float to, float duration) {
  return StartAxis<&Transform::position, &Transform::SetPosition>(target, 2, to, duration);
}

Tween LocalMove(Transform& target, Vec3 to, float duration) {
  return Start(target,
               MakeValueTrack<Transform, Vec3>([](Transform& t) { return t.localPosition(); },
                                               [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, to),
               duration);
}
Tween LocalMoveX(Transform& target, float to, float duration) {
  return StartAxis<&Transform::localPosition, &Transform::SetLocalPosition>(target, 0, to, duration);
}
Tween LocalMoveY(Transform& target, float to, float duration) {
  return StartAxis<&Transform::localPosition, &Transform::SetLocalPosition>(target, 1, to, duration);
}
Tween LocalMoveZ(Transform& target, float to, float duration) {
  return StartAxis<&Transform::localPosition, &Transform::SetLocalPosition>(target, 2, to, duration);
}

Tween Rotate(Transform& target, Vec3 toDegrees, float duration, RotateMode mode) {
  return StartRotation(target, toDegrees, duration, mode, false);
}
Tween LocalRotate(Transform& target, Vec3 toDegrees, float duration, RotateMode mode) {
  return StartRotation(target, toDegrees, duration, mode, true);
}

Tween Scale(Transform& target, Vec3 to, float duration) {
  return Start(target,
               MakeValueTrack<Transform, Vec3>([](Transform& t) { return t.localScale(); },
                                               [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, to),
               duration);
}
Tween Scale(Transform& target, float to, float duration) { return Scale(target, Vec3{to, to, to}, duration); }
Tween ScaleX(Transform& target, float to, float duration) {
  return StartAxis<&Transform::localScale, &Transform::SetLocalScale>(target, 0, to, duration);
}
Tween ScaleY(Transform& target, float to, float duration) {
  return StartAxis<&Transform::localScale, &Transform::SetLocalScale>(target, 1, to, duration);
}
Tween ScaleZ(Transform& target, float to, float duration) {
  return StartAxis<&Transform::localScale, &Transform::SetLocalScale>(target, 2, to, duration);
}

Tween PunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Start(target, std::make_unique<PunchTrack>(punch, vibrato, elasticity), duration);
}

Tween Tint(MeshRenderer& target, Color to, float duration) {
  return Start(
      target,
      MakeValueTrack<MeshRenderer, Color>([](MeshRenderer& r) { return r.material().color; },
                                          [](MeshRenderer& r, Color c) { r.material().color = c; }, to),
      duration);
}
// Alpha is mixed with the other channels, so when a Fade runs on the same image, the tween added
// later sets the alpha.
Tween Tint(Image& target, Color to, float duration) {
  return Start(target,
               MakeValueTrack<Image, Color>([](Image& i) { return i.color; },
                                            [](Image& i, Color c) { i.color = c; }, to),
               duration);
}
Tween Tint(Text& target, Color to, float duration) {
  return Start(
      target,
      MakeValueTrack<Text, Color>([](Text& t) { return t.color; }, [](Text& t, Color c) { t.color = c; }, to),
      duration);
}
Tween Fade(Image& target, float alpha, float duration) {
  return Start(target,
               MakeValueTrack<Image, float>([](Image& i) { return i.color.a; },
                                            [](Image& i, float a) { i.color.a = a; }, alpha),
               duration);
}
Tween Fade(Text& target, float alpha, float duration) {
  return Start(target,
               MakeValueTrack<Text, float>([](Text& t) { return t.color.a; },
                                           [](Text& t, float a) { t.color.a = a; }, alpha),
               duration);
}

// std::clamp needs its low bound not above its high one, hence the min and max: minValue 10 and
// maxValue 0 turn a `to` of 12 into 10. The limits are read once, when the tween is made.
Tween Value(Slider& target, float to, float duration) {
  // The end is clamped too, so the last frame lands on what the slider will show.
  const float end =
      std::clamp(to, std::min(target.minValue, target.maxValue), std::max(target.minValue, target.maxValue));
  return Start(target,
               MakeValueTrack<Slider, float>([](Slider& s) { return s.value(); },
                                             [](Slider& s, float v) { s.SetValue(v); }, end),
               duration);
}
// The clamp is on each write, not on the end as in Value: from 0 to 2, the image is full at half
// the eased progress and stays at 1.
Tween FillAmount(Image& target, float to, float duration) {
  return Start(
      target,
      MakeValueTrack<Image, float>([](Image& i) { return i.fillAmount; },
                                   [](Image& i, float v) { i.fillAmount = std::clamp(v, 0.0f, 1.0f); }, to),
      duration);
}

// `owner` picks the system, is what Kill matches, and ends the tween silently once it is gone.
// What `get` and `set` capture must live as long as the owner, or the tween be killed first. `get`
// runs once, when the tween starts.
Tween To(Component& owner, std::function<float()> get, std::function<void(float)> set, float to,
         float duration) {
  return StartValue<float>(
      owner, [get = std::move(get)](Component&) { return get(); },
      [set = std::move(set)](Component&, float v) { set(v); }, to, duration);
}
Tween To(Component& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
         float duration) {
  return StartValue<Vec3>(
      owner, [get = std::move(get)](Component&) { return get(); },
      [set = std::move(set)](Component&, Vec3 v) { set(v); }, to, duration);
}
Tween To(Component& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
         float duration) {
  return StartValue<Color>(
      owner, [get = std::move(get)](Component&) { return get(); },
      [set = std::move(set)](Component&, Color v) { set(v); }, to, duration);
}

// Matches by the component's address, so a To is found by its owner. With `complete`, a tween
// still in its delay also jumps to its end, and completions run before this returns.
int Kill(const Component& target, bool complete) {
  TweenSystem* system = TweenSystem::For(target);
  return system ? system->Kill([&](const Component& c) { return &c == &target; }, complete) : 0;
}

// Covers the object's own components, not those of its children: a Move on its transform and a
// Fade on its image count 2.
int Kill(const Object& target, bool complete) {
  World* world = target.world();
  if (!world) world = World::current();
  TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
  return system ? system->Kill([&](const Component& c) { return &c.object() == &target; }, complete) : 0;
}

}  // namespace ampere::tween
