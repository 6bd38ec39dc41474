#pragma once
// Behaviour: game code attached to an object. The engine calls its lifecycle hooks in a
// deterministic order: scene order, with an execution order per type (ComponentType).
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

namespace ampere {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  // Lifecycle. Awake runs once, when the object is first active; Start runs once, before the
  // first per-frame step; OnDestroy runs at the end of the frame the object was destroyed in.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks. A type that does not override one is heard to say so the first time
  // it is called, and the world then leaves it out of that hook's walk.
  virtual void Update() { hookNotOverridden_ = true; }
  virtual void LateUpdate() { hookNotOverridden_ = true; }
  virtual void FixedUpdate() { hookNotOverridden_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The world's floor took this object away: its body fell below every collider of the level
  // (engine/physics). Destroy has been asked for; a level counts it as lost here.
  virtual void OnFellOutOfWorld() {}

  // Contacts (from the physics engine), with the other object's collider.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  // Pointer events on this object's colliders.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}

  // Application notices.
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  // Calls one of this behaviour's registered operations by name after a delay (game time).
  // An unknown name is logged as an error and nothing is scheduled.
  void Invoke(std::string_view operation, float delaySeconds = 0, OpArg arg = {});
  void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;
  // Calls a registered operation now; false when the name is unknown.
  bool CallOperation(std::string_view operation, const OpArg& arg = {});

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  bool started() const { return started_; }
  bool awake() const { return awoken_; }

 private:
  friend class World;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool inUpdateList_ = false;
  static inline thread_local bool hookNotOverridden_ = false;
};

}  // namespace ampere
