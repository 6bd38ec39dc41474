#pragma once
// Engine systems (physics, pointer events, tweens, rendering, audio) plug into the frame loop
// of every world. A system type registers a factory once; each new World makes its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"

namespace ampere {

class World;
class Object;
class Component;

class System {
 public:
  virtual ~System() = default;
  virtual void FrameStart() {}          // after input, before starts
  virtual void FixedStep(float) {}      // after the behaviours' fixed steps
  virtual void AfterUpdate(float) {}    // after per-frame steps, routines and delayed calls
  virtual void AfterLateUpdate() {}
  virtual void EndOfFrame() {}          // after destruction and scene loads
  virtual void BeforeSceneUnload() {}
  virtual void AfterSceneLoad() {}
};

struct SystemFactory {
  std::string name;
  int order = 0;  // lower first, in every phase
  std::function<std::unique_ptr<System>(World&)> create;
};

class SystemRegistry {
 public:
  static bool Add(SystemFactory factory);
  static const std::vector<SystemFactory>& All();
};

}  // namespace ampere

#define AMPERE_SYSTEM(T, ORDER)                                                                         \
  [[maybe_unused]] static const bool AMPERE_CONCAT(ampere_system_registered_, __LINE__) =               \
      ::ampere::SystemRegistry::Add({#T, ORDER, [](::ampere::World& w) -> std::unique_ptr<::ampere::System> { \
                                       return std::make_unique<T>(w);                                   \
                                     }})
