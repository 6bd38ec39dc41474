#pragma once
// The kinds of property a tween drives.
#include <functional>

#include "engine/core/math.h"
#include "kits/tween/tween_state.h"

namespace ampere::detail {

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// The shortest way between two rotations.
inline Quat Mix(Quat a, Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::slerp(a, b, t);
}

// From the value read at the start to a fixed end, through the target's own accessors.
template <class V>
class ValueTrack final : public Track {
 public:
  using Get = std::function<V(Component&)>;
  using Set = std::function<void(Component&, V)>;
  ValueTrack(Get get, Set set, V end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void Begin(Component& target) override { start_ = get_(target); }
  void Apply(Component& target, float linear, float eased) override {
    set_(target, linear >= 1 ? end_ : Mix(start_, end_, eased));
  }

 private:
  Get get_;
  Set set_;
  V start_{};
  V end_;
};

// Accessors of a concrete component type, for ValueTrack.
template <class C, class V>
std::unique_ptr<Track> MakeValueTrack(V (*get)(C&), void (*set)(C&, V), V end) {
  return std::make_unique<ValueTrack<V>>([get](Component& c) { return get(static_cast<C&>(c)); },
                                         [set](Component& c, V v) { set(static_cast<C&>(c), v); }, end);
}

}  // namespace ampere::detail
