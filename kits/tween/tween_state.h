#pragma once
// What one running tween holds. The system owns the states; Tween handles watch them.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/tween.h"

namespace ampere::detail {

// The property a tween drives. Begin reads the start value when the tween starts; Apply
// writes the value for a progress (linear and eased, both 0..1).
class Track {
 public:
  virtual ~Track() = default;
  virtual void Begin(Component& target) = 0;
  virtual void Apply(Component& target, float linear, float eased) = 0;
};

struct TweenState {
  Ref<Component> target;
  std::unique_ptr<Track> track;
  std::function<void()> onComplete;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;  // game seconds since the tween was made, its delay included
  Ease ease = kDefaultEase;
  bool started = false;
  bool finished = false;  // completed or killed; the system drops it at its next update
};

// Jumps to the end value and runs the completion (once). Silent when the target is gone.
void CompleteTween(TweenState& state);
// Stops without completing.
void StopTween(TweenState& state);

}  // namespace ampere::detail
