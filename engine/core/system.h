#pragma once
// Engine systems (input, physics, pointer events, tweens, scene loads, the preference store)
// plug into the frame loop of every world. A system type registers a factory once; each new
// World makes its own, and the system names the phases of the frame it joins.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system_order.h"
#include "engine/core/type_registry.h"

namespace ampere {

class World;
class Object;
class Component;

// The phases of one frame, in the order World::Step walks them. This list is the frame loop:
// the world's own work in a phase comes first, then the systems that joined it, in the order of
// SystemOrder (engine/core/system_order.h). The three fixed phases sit together and run once per
// fixed step (none, one or several a frame).
enum class Phase : unsigned char {
  FrameStart,       // systems only: input applies its events, then interface and pointer events
  Start,            // behaviours that went live get Start
  FixedUpdate,      // fixed step: behaviours' FixedUpdate
  FixedStep,        // fixed step: physics simulates and records its contacts
  Contacts,         // fixed step: contact hooks hear of the recorded contacts
  Update,           // Start of behaviours that went live in the fixed steps, Update, delayed calls, routines
  AfterUpdate,      // systems only: tweens, animators, particles, audio, services
  LateUpdate,       // behaviours' LateUpdate
  AfterLateUpdate,  // systems only
  Layout,           // systems only: the interface is laid out, once a frame
  Destruction,      // deferred destruction; before freeing, the world runs Contacts again so exits
                    // of what goes away reach the survivors
  SceneLoad,        // requested scene loads
  EndOfFrame,       // systems only; the preference store commits last
};
inline constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::EndOfFrame) + 1;
inline constexpr bool IsFixedPhase(Phase p) {
  return p == Phase::FixedUpdate || p == Phase::FixedStep || p == Phase::Contacts;
}

// Application notices a system may act on (after the behaviours heard of them).
enum class Notice { Focus, Pause, Quit };

class System {
 public:
  explicit System(std::initializer_list<Phase> joins = {}) : joins_(joins) {}
  virtual ~System() = default;
  const std::vector<Phase>& joins() const { return joins_; }

  // Called in each phase the system joined. `dt` is the phase's delta time: the fixed step in
  // the fixed phases, the frame's scaled delta otherwise.
  virtual void Run(Phase, float /*dt*/) {}
  virtual void BeforeSceneUnload() {}
  virtual void AfterSceneLoad() {}
  virtual void OnNotice(Notice, bool /*value*/) {}
  // The world became the current one (the facades of game code now reach it).
  virtual void BecameCurrent() {}

 private:
  std::vector<Phase> joins_;
};

struct SystemFactory {
  std::string name;
  int order = 0;  // lower first, in every phase: a SystemOrder
  std::function<std::unique_ptr<System>(World&)> create;
};

class SystemRegistry {
 public:
  static bool Add(SystemFactory factory);
  static const std::vector<SystemFactory>& All();
};

// A small number per system type, for the world's lookup table.
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
  static const std::size_t slot = NextSystemSlot();
  return slot;
}

}  // namespace ampere

// Registers system T at its place in SystemOrder (engine/core/system_order.h).
#define AMPERE_SYSTEM(T)                                                                     \
  [[maybe_unused]] static const bool AMPERE_CONCAT(ampere_system_registered_, __COUNTER__) = \
      ::ampere::SystemRegistry::Add(                                                         \
          {#T, static_cast<int>(::ampere::SystemOrder::T),                                   \
           [](::ampere::World& w) -> std::unique_ptr<::ampere::System> { return std::make_unique<T>(w); }})
