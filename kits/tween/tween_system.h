#pragma once
// The per-world list of running tweens, advanced once a frame by the frame's scaled delta.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "kits/tween/tween_state.h"

namespace ampere {

class TweenSystem final : public System {
 public:
  explicit TweenSystem(World&) : System({Phase::AfterUpdate}) {}

  // The system of the target's world (or of the current world); null when there is none.
  static TweenSystem* For(const Component& target);

  Tween Add(Component& target, std::unique_ptr<detail::Track> track, float duration);
  // Stops every unfinished tween whose live target matches; returns how many.
  int Kill(const std::function<bool(const Component&)>& matches, bool complete);
  void Run(Phase, float deltaTime) override;

  size_t count() const { return tweens_.size(); }  // including those finished this frame

 private:
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace ampere
