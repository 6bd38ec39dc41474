/*
 * Plays a controller's states on one object: parameters and elapsed time decide the transitions,
 * and the current state's clip poses the object and calls its operations. The Animators system
 * advances the live animators, and each Advance takes transitions first, then moves time, fires
 * events and applies the pose. Parameter values sit in `values_`, index for index with the
 * controller's parameters. Clip events can call back into the animator, so several steps here
 * depend on their order.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/operation_binding.h"

namespace ampere {

// Does nothing once started, so OnLive, Play, Param and Advance can all call it. Values are filled
// before Enter because the default state's opening events may already read or set parameters.
void Animator::EnsureStarted() {
  const AnimatorController* c = controller.get();
  if (!c) return;
  if (values_.size() != c->parameters.size()) {
    values_.clear();
    for (auto& p : c->parameters) values_.push_back(p.defaultValue);
  }
  if (state_ < 0 && !c->states.empty()) Enter(c->defaultState);
}

// Gives a pointer into `values_` for immediate use, since a refill would invalidate it. Starting
// on demand lets a parameter be set before the object goes live. On a missing name or wrong kind
// the setters do nothing and the getters return zero or false.
float* Animator::Param(const std::string& name, AnimParamKind kind) const {
  const AnimatorController* c = controller.get();
  int i = c ? c->FindParameter(name) : -1;
  if (i < 0 || c->parameters[static_cast<size_t>(i)].kind != kind) {
    Log::Warning(Str("Animator on ", object().Path(), ": no parameter \"", name, "\" of that kind"));
    return nullptr;
  }
  if (values_.size() != c->parameters.size()) const_cast<Animator*>(this)->EnsureStarted();
  return &values_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(const std::string& name) {
  // Keeps the latest 64 names, dropping the oldest, and records a name even if the controller has
  // no such trigger.
  if (triggersSet_.size() >= 64) triggersSet_.erase(triggersSet_.begin());
  triggersSet_.push_back(name);
  if (float* v = Param(name, AnimParamKind::Trigger)) *v = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (float* v = Param(name, AnimParamKind::Trigger)) *v = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (float* v = Param(name, AnimParamKind::Bool)) *v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  float* v = Param(name, AnimParamKind::Bool);
  return v && *v != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
  // Every kind is stored as a float, so integers are exact up to 16777216; Equals and NotEqual
  // compare without tolerance.
  if (float* v = Param(name, AnimParamKind::Int)) *v = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  float* v = Param(name, AnimParamKind::Int);
  return v ? static_cast<int>(*v) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (float* v = Param(name, AnimParamKind::Float)) *v = value;
}
float Animator::GetFloat(const std::string& name) const {
  float* v = Param(name, AnimParamKind::Float);
  return v ? *v : 0;
}

bool Animator::Play(const std::string& state) {
  const AnimatorController* c = controller.get();
  int i = c ? c->FindState(state) : -1;
  if (i < 0) {
    Log::Warning(Str("Animator on ", object().Path(), ": no state \"", state, "\""));
    return false;
  }
  // On an animator not yet started this first enters the default state, opening events included.
  // Playing the current state again restarts it from 0.
  EnsureStarted();
  Enter(i);
  return true;
}

std::string Animator::currentStateName() const {
  const AnimatorController* c = controller.get();
  if (!c || state_ < 0) return "";
  return c->states[static_cast<size_t>(state_)].name;
}

// Not wrapped or clamped: 2.5 seconds into a one-second clip gives 2.5, so an exit time above 1
// can wait for several loops. A state without a clip stays at 0.
float Animator::normalizedTime() const {
  const AnimatorController* c = controller.get();
  if (!c || state_ < 0) return 0;
  const auto& clip = c->states[static_cast<size_t>(state_)].clip;
  return clip ? time_ / clip->length : 0;
}

void Animator::Enter(int state) {
  // Set before anything calls out, so an event that reads a parameter or calls Play finds the new
  // state in place.
  state_ = state;
  time_ = 0;
  const AnimatorController* c = controller.get();
  const auto& clip = c->states[static_cast<size_t>(state)].clip;
  if (clip) {
    clip->Apply(object(), 0);
    // Events at the very start fire on entry.
    for (const AnimEvent& e : clip->events)
      if (e.time <= 0) CallOperationOn(object(), "", e.operation, e.arg);
  }
}

// A negative `from` matches any state. Such a transition to the current state needs a condition,
// or it would restart that state over and over. All conditions must hold.
bool Animator::Holds(const AnimTransition& t) const {
  const AnimatorController& c = *controller.get();
  if (t.from >= 0 && t.from != state_) return false;
  if (t.from < 0 && t.to == state_ && t.conditions.empty()) return false;
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const AnimCondition& cond : t.conditions) {
    float v = values_[static_cast<size_t>(cond.parameter)];
    bool ok = false;
    switch (cond.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > cond.threshold; break;
      case ConditionMode::Less: ok = v < cond.threshold; break;
      case ConditionMode::Equals: ok = v == cond.threshold; break;
      case ConditionMode::NotEqual: ok = v != cond.threshold; break;
    }
    if (!ok) return false;
  }
  (void)c;
  return true;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  // Events in (from, to], wrapping around when the clip loops.
  if (clip.events.empty() || to <= from) return;
  float len = clip.length;
  if (!clip.loop) {
    for (const AnimEvent& e : clip.events)
      if (e.time > from && e.time <= std::min(to, len)) CallOperationOn(object(), "", e.operation, e.arg);
    return;
  }
  // `from` and `to` are unwrapped times, so each loop they touch gets its own base. For length 1,
  // from 0.95 to 1.15, the bases are 0 and 1, and an event at 0.1 fires once, at 1.1.
  for (float base = std::floor(from / len) * len; base < to; base += len)
    for (const AnimEvent& e : clip.events) {
      float at = base + e.time;
      if (at > from && at <= to) CallOperationOn(object(), "", e.operation, e.arg);
    }
}

void Animator::Advance(float dt) {
  EnsureStarted();
  const AnimatorController* c = controller.get();
  if (!c || state_ < 0) return;
  // At most a few transitions a frame, so two states whose conditions both hold cannot spin.
  for (int hops = 0; hops < 4; ++hops) {
    const AnimTransition* fired = nullptr;
    // The first transition that holds wins, so the controller's order is the priority.
    for (const AnimTransition& t : c->transitions)
      if (Holds(t)) {
        fired = &t;
        break;
      }
    if (!fired) break;
    // Cleared before Enter, so a trigger set again by the new state's opening events is not lost.
    for (const AnimCondition& cond : fired->conditions)
      if (c->parameters[static_cast<size_t>(cond.parameter)].kind == AnimParamKind::Trigger)
        values_[static_cast<size_t>(cond.parameter)] = 0;  // a trigger is spent by the transition it fires
    Enter(fired->to);
  }
  const AnimState& s = c->states[static_cast<size_t>(state_)];
  float before = time_;
  time_ += dt * speed * s.speed;
  if (!s.clip) return;
  FireEvents(*s.clip, before, time_);
  // Enter has already posed the new state, and this clip would overwrite that. If the same state
  // was replayed, `time_` is read afresh below and the pose starts from 0.
  if (state_ < 0 || &c->states[static_cast<size_t>(state_)] != &s) return;  // an event switched state
  float t = s.clip->loop ? std::fmod(time_, s.clip->length) : std::min(time_, s.clip->length);
  s.clip->Apply(object(), t);
}

void Animator::OnLive() {
  EnsureStarted();
  if (auto* w = object().world())
    if (auto* sys = w->GetSystem<Animators>()) {
      sys->Add(this);
      registered_ = true;
    }
}

// State and time are kept, so an animator that goes live again carries on where it stopped.
void Animator::OnNotLive() {
  if (!registered_) return;
  if (auto* w = object().world())
    if (auto* sys = w->GetSystem<Animators>()) sys->Remove(this);
  registered_ = false;
}

void Animator::Visit(Fields& f) {
  f("controller", controller)("speed", speed);
  if (!f.reading()) return;
  // Clip events call operations by name: each must exist on this object when the scene loads.
  Animator* self = this;
  std::string field = f.FieldPath("controller");
  // Queued because the object's other components may not be read yet. `field` is copied since `f`
  // need not outlive this call, while `self` must still exist when the check runs.
  f.context().validations.push_back([self, field] {
    const AnimatorController* c = self->controller.get();
    if (!c) return;
    for (const AnimState& s : c->states) {
      if (!s.clip) continue;
      for (const AnimEvent& e : s.clip->events) {
        bool found = false;
        for (auto& comp : self->object().components())
          if (comp->type().FindOperation(e.operation)) found = true;
        if (!found)
          ThrowFieldError(field, "clip \"" + s.clip->name + "\" calls \"" + e.operation +
                                     "\", which no component of this object has");
      }
    }
  });
}

void Animators::Run(Phase, float dt) {
  // Events may add or remove animators during the run. Iterating over a copy keeps the loop valid,
  // and the lookup skips removed ones before their pointers are used; those added wait for the
  // next run.
  auto live = live_;
  for (Animator* a : live)
    if (std::find(live_.begin(), live_.end(), a) != live_.end()) a->Advance(dt);
}

// Sorted by sequence(), so the update order doesn't depend on who went live first: 5 goes between
// 3 and 7.
void Animators::Add(Animator* a) {
  if (std::find(live_.begin(), live_.end(), a) != live_.end()) return;
  auto at = std::lower_bound(live_.begin(), live_.end(), a,
                             [](Animator* x, Animator* y) { return x->sequence() < y->sequence(); });
  live_.insert(at, a);
}

void Animators::Remove(Animator* a) { live_.erase(std::remove(live_.begin(), live_.end(), a), live_.end()); }

AMPERE_COMPONENT(Animator);
AMPERE_SYSTEM(Animators);

}  // namespace ampere
