// The frame: World::Step walks the phases of `Phase` in order, with the fixed steps between.
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace ampere {

namespace {
// Step runs all the fixed phases, step after step, where it meets the first of them: a phase
// between two fixed ones would run out of its place.
constexpr bool FixedPhasesSitTogether() {
  std::size_t first = kPhaseCount, count = 0, last = 0;
  for (std::size_t i = 0; i < kPhaseCount; ++i)
    if (IsFixedPhase(static_cast<Phase>(i))) {
      if (first == kPhaseCount) first = i;
      last = i;
      ++count;
    }
  return count > 0 && last - first + 1 == count;
}
static_assert(FixedPhasesSitTogether(), "the fixed phases of Phase must be contiguous");
}  // namespace

// What runs in a phase, for the calls refused while game code runs; SceneLoad opens scenes.
static const char* GameCodeOf(Phase phase) {
  switch (phase) {
    case Phase::FrameStart: return "an input or interface callback";
    case Phase::Start:
    case Phase::FixedUpdate:
    case Phase::Update:
    case Phase::LateUpdate: return "a behaviour's step";
    case Phase::FixedStep: return "the physics step";
    case Phase::Contacts: return "a contact hook";
    case Phase::AfterUpdate:
    case Phase::AfterLateUpdate: return "a tween, clip or service callback";
    case Phase::Layout: return "the interface layout";
    case Phase::Destruction: return "an OnDisable or OnDestroy hook";
    case Phase::SceneLoad: return nullptr;
    case Phase::EndOfFrame: return "the end of the frame";
  }
  return "a phase of the frame";
}

void World::RunSystems(Phase phase, float dt) {
  // Also from the destruction, which delivers the exits of what goes away.
  Running running(*this, phase == Phase::Contacts ? GameCodeOf(phase) : nullptr);
  for (System* s : phaseSystems_[static_cast<size_t>(phase)]) s->Run(phase, dt);
}

// The world's own work in a phase, then the systems that joined it.
void World::RunPhase(Phase phase, float dt) {
  Running running(*this, GameCodeOf(phase));
  switch (phase) {
    case Phase::Start: RunStarts(); break;
    case Phase::FixedUpdate: ForEachLive(&Behaviour::FixedUpdate, kFixedUpdateHook); break;
    case Phase::Update:
      RunStarts();
      ForEachLive(&Behaviour::Update, kUpdateHook);
      RunDelayedCalls();
      RunRoutines();
      break;
    case Phase::LateUpdate: ForEachLive(&Behaviour::LateUpdate, kLateUpdateHook); break;
    case Phase::Destruction: RunDestruction(); break;
    case Phase::EndOfFrame:
      if (updateListDirty_) {
        updateList_.erase(
            std::remove_if(updateList_.begin(), updateList_.end(), [](auto& e) { return !e.behaviour; }),
            updateList_.end());
        updateListDirty_ = false;
      }
      break;
    default: break;
  }
  RunSystems(phase, dt);
}

void World::RunFixedSteps(double scaledDelta) {
  // Accumulated in double: a float delta drifts and skips a step now and then.
  accumulator_ += scaledDelta;
  // Known before the first step: a kinematic body spreads the frame's move over them.
  int planned = 0;
  for (double a = accumulator_; a + 1e-9 >= Time::kFixedDeltaTime && planned < kMaxFixedStepsPerFrame;
       ++planned)
    a -= Time::kFixedDeltaTime;
  int steps = 0;
  while (accumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
    if (steps == kMaxFixedStepsPerFrame) {
      accumulator_ = std::fmod(accumulator_, Time::kFixedDeltaTime);  // drop what cannot be caught up
      break;
    }
    accumulator_ -= Time::kFixedDeltaTime;
    fixedTime_ += Time::kFixedDeltaTime;
    fixedStepsLeft_ = planned - steps;
    inFixed_ = true;
    stepDelta_ = static_cast<float>(Time::kFixedDeltaTime);
    for (size_t i = 0; i < kPhaseCount; ++i)
      if (IsFixedPhase(static_cast<Phase>(i)))
        RunPhase(static_cast<Phase>(i), static_cast<float>(Time::kFixedDeltaTime));
    inFixed_ = false;
    stepDelta_ = delta_;
    ++steps;
  }
  fixedStepsLastFrame_ = steps;
  fixedStepsLeft_ = 0;
}

void World::Step(double unscaledDelta) {
  MakeCurrent();
  ++frameCount_;
  inFrame_ = true;
  unscaledDelta_ = static_cast<float>(unscaledDelta);
  double capped = std::min(unscaledDelta, 1.0 / 3.0);  // a long hitch must not explode physics
  delta_ = static_cast<float>(capped * timeScale_);
  stepDelta_ = delta_;
  time_ += capped * timeScale_;
  unscaledTime_ += unscaledDelta;

  bool fixedDone = false;
  for (size_t i = 0; i < kPhaseCount; ++i) {
    auto phase = static_cast<Phase>(i);
    if (!IsFixedPhase(phase)) {
      RunPhase(phase, delta_);
    } else if (!fixedDone) {
      fixedDone = true;
      RunFixedSteps(capped * timeScale_);
    }
  }
  inFrame_ = false;
}

double World::frameTime() const {
  int fps = fixedFrameRate_ > 0 ? fixedFrameRate_ : targetFrameRate_;
  return 1.0 / (fps > 0 ? fps : 60);
}
void World::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(frameTime());
}
void World::StepSeconds(double seconds) {
  double end = unscaledTime_ + seconds - 1e-9;
  while (unscaledTime_ < end) Step(frameTime());
}

void World::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

}  // namespace ampere
