#include "kits/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ampere {

AMPERE_SYSTEM(TweenSystem);

namespace {
// Frame deltas summed in floating point fall a hair short of a round duration.
constexpr double kEndSlack = 1e-6;
}  // namespace

namespace detail {

void CompleteTween(TweenState& state) {
  if (state.finished) return;
  state.finished = true;
  Component* target = state.target.get();
  if (!target) {
    state.onComplete = nullptr;
    return;
  }
  if (!state.started) {
    state.started = true;
    state.track->Begin(*target);
  }
  state.track->Apply(*target, 1, 1);
  // Moved out first: the callback may start or kill tweens, this one included.
  auto callback = std::move(state.onComplete);
  state.onComplete = nullptr;
  if (callback) callback();
}

void StopTween(TweenState& state) {
  state.finished = true;
  state.onComplete = nullptr;
}

}  // namespace detail

TweenSystem* TweenSystem::For(const Component& target) {
  World* world = target.object().world();
  if (!world) world = World::current();
  return world ? world->GetSystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Add(Component& target, std::unique_ptr<detail::Track> track, float duration) {
  auto state = std::make_shared<detail::TweenState>();
  state->target = &target;
  state->track = std::move(track);
  state->duration = std::isfinite(duration) && duration > 0 ? duration : 0;  // bad input ends at once
  tweens_.push_back(state);
  return Tween(state);
}

int TweenSystem::Kill(const std::function<bool(const Component&)>& matches, bool complete) {
  // Pick first, then stop: completions may start new tweens on the same target, which live on.
  std::vector<std::shared_ptr<detail::TweenState>> picked;
  for (auto& s : tweens_) {
    if (s->finished) continue;
    const Component* target = s->target.get();
    if (target && matches(*target)) picked.push_back(s);
  }
  for (auto& s : picked) {
    if (complete)
      detail::CompleteTween(*s);
    else
      detail::StopTween(*s);
  }
  return static_cast<int>(picked.size());
}

void TweenSystem::Run(Phase, float deltaTime) {
  // Tweens made by completions during this pass wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenState> s = tweens_[i];  // the list may grow under a callback
    if (s->finished) continue;
    Component* target = s->target.get();
    if (!target) {
      detail::StopTween(*s);
      continue;
    }
    s->elapsed += deltaTime;
    const double running = s->elapsed - s->delay;
    if (running < 0) continue;
    if (!s->started) {
      s->started = true;
      s->track->Begin(*target);
    }
    if (running + kEndSlack >= s->duration) {
      detail::CompleteTween(*s);
      continue;
    }
    const float linear = static_cast<float>(running / s->duration);
    s->track->Apply(*target, linear, tween::Evaluate(s->ease, linear));
  }
  std::erase_if(tweens_, [](const auto& s) { return s->finished; });
}

}  // namespace ampere
