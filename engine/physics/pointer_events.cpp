/*
 * Turns the mouse position and left button into OnMouse hooks on the object under the pointer.
 * Each run casts one ray from the main camera, sends exit and enter when the target changes, then
 * handles the button. The pressed object is remembered, so drag and release reach it even after
 * the pointer has left it.
 */
#include "engine/physics/pointer_events.h"

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace ampere {
namespace {

void Send(Object* target, void (Behaviour::*hook)()) {
  if (!target || !target->activeInHierarchy() || target->destroying()) return;
  // Hooks may add components or destroy things, so the list is gathered first and each entry
  // checked again before its call.
  std::vector<Ref<Behaviour>> list;
  for (auto& c : target->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
  for (auto& ref : list) {
    Behaviour* b = ref.get();
    if (b && b->isActiveAndEnabled() && !b->destroying()) (b->*hook)();
  }
}

}  // namespace

void PointerEvents::Run(Phase, float) {
  Input& in = Input::Of(world_);
  Camera* cam = Camera::main();
  PhysicsWorld* pw = PhysicsWorld::Of(&world_);
  Object* under = nullptr;
  if (cam && pw) {
    Ray ray = cam->ScreenPointToRay(in.mousePosition());
    RaycastHit hit;
    float reach = cam->farClipPlane - cam->nearClipPlane;
    if (pw->Raycast(ray.origin, ray.direction, reach, Physics::kDefaultRaycastLayers,
                    pw->queriesHitTriggers(), &hit)) {
      Rigidbody* rb = hit.collider->attachedRigidbody();
      // Colliders of one body count as one target: moving between them sends no exit or enter.
      under = rb ? &rb->object() : &hit.collider->object();
    }
  }
  Object* hovered = hover_.get();
  if (under != hovered) {
    hover_ = under;
    Send(hovered, &Behaviour::OnMouseExit);
    Send(under, &Behaviour::OnMouseEnter);
  }
  if (in.GetMouseButtonDown(0)) {
    pressed_ = under;
    Send(under, &Behaviour::OnMouseDown);
  } else if (in.GetMouseButton(0)) {
    Send(pressed_.get(), &Behaviour::OnMouseDrag);
  }
  if (in.GetMouseButtonUp(0)) {
    Object* was = pressed_.get();
    // Cleared before the hook runs, so the press is already over for anything it triggers.
    pressed_ = nullptr;
    Send(was, &Behaviour::OnMouseUp);
  }
}

AMPERE_SYSTEM(PointerEvents);

}  // namespace ampere
