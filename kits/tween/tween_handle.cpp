/*
 * Each method first locks the handle's weak pointer to the tween's state, so on a handle that is
 * empty or outlives its tween, the setters and Kill do nothing and active() answers false.
 */
#include "kits/tween/tween_state.h"

namespace ampere {

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto s = state_.lock(); s && !s->started) s->delay = seconds > 0 ? seconds : 0;  // NaN too
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock(); s && !s->finished) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  auto s = state_.lock();
  if (!s) return;
  if (complete)
    detail::CompleteTween(*s);
  else
    detail::StopTween(*s);
}

bool Tween::active() const {
  auto s = state_.lock();
  return s && !s->finished && s->target.get() != nullptr;
}

}  // namespace ampere
