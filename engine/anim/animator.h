#pragma once
// Plays an animator controller on its object: parameters (bool, int, float, trigger), the
// current state's clip at a playback speed, transitions on parameters, and clip events that
// call operations by name on the object's components. Disabling the animator freezes it.
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/system.h"

namespace ampere {

class Animator : public Component {
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // The triggers set so far, oldest first (the last 64; tests and reports read them).
  const std::vector<std::string>& triggersSet() const { return triggersSet_; }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  static void Describe(TypeBuilder<Animator>& t) {
    t.Op("SetTrigger", &Animator::SetTrigger).Op("ResetTrigger", &Animator::ResetTrigger);
  }

  // Jumps to a state (by name) from its start; false when there is none.
  bool Play(const std::string& state);
  std::string currentStateName() const;
  bool IsInState(const std::string& state) const { return currentStateName() == state; }
  float stateTime() const { return time_; }  // seconds into the current state's clip
  float normalizedTime() const;

  // Advances by `dt` seconds (the engine calls this every frame while enabled and active).
  void Advance(float dt);
  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override { OnNotLive(); }

 private:
  std::vector<std::string> triggersSet_;
  void EnsureStarted();
  float* Param(const std::string& name, AnimParamKind kind) const;
  bool Holds(const AnimTransition& t) const;
  void Enter(int state);
  void FireEvents(const AnimationClip& clip, float from, float to);
  mutable std::vector<float> values_;
  int state_ = -1;
  float time_ = 0;
  bool registered_ = false;
};

class Animators : public System {
 public:
  explicit Animators(World&) : System({Phase::AfterUpdate}) {}
  void Run(Phase, float dt) override;
  void Add(Animator* a);
  void Remove(Animator* a);

 private:
  std::vector<Animator*> live_;
};

}  // namespace ampere
