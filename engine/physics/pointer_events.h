#pragma once
// Pointer events on colliders: every frame a ray from the main camera through the pointer finds
// the collider under it. Its object (the body's object for a collider on a body) gets
// OnMouseEnter / OnMouseExit as the pointer comes and goes, OnMouseDown on a press,
// OnMouseDrag every later frame while the press lasts, and OnMouseUp on release.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace ampere {

class PointerEvents final : public System {
 public:
  explicit PointerEvents(World& world) : System({Phase::FrameStart}), world_(world) {}
  void Run(Phase, float) override;

 private:
  World& world_;
  Ref<Object> hover_;
  Ref<Object> pressed_;
};

}  // namespace ampere
