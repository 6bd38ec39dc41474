/*
 * Ties a camera to an interface element: enabling the element turns the camera on, and disabling
 * it turns the camera off. On each late step the camera's rectangle is moved onto the element, and
 * then a raycast at its centre decides whether the camera stays on.
 */
#include "engine/ui/ui_viewport.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/serialize/fields.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

void UiViewport::OnEnable() {
  if (!camera) return;
  camera->overUi = true;
  camera->SetEnabled(true);
  Place();
}

void UiViewport::OnDisable() {
  if (camera) camera->SetEnabled(false);
}

// The picture belongs to this element's layer of the interface: anything drawn over the
// element's middle (a popup, an advert) hides it.
void UiViewport::LateUpdate() {
  // Placed first because the centre below is computed from screenRect, which holds x, y, width and
  // height.
  Place();
  if (!camera) return;
  bool covered = false;
  World* w = object().world();
  if (auto* events = w ? w->GetSystem<EventSystem>() : nullptr) {
    Vec2 centre(camera->screenRect.x + camera->screenRect.z * 0.5f,
                camera->screenRect.y + camera->screenRect.w * 0.5f);
    if (Graphic* top = events->Raycast(centre)) {
      // Covered unless the graphic hit is this element or sits below it. Hitting nothing counts as
      // uncovered, and so does a popup over just a corner.
      covered = true;
      for (Transform* t = &top->transform(); t; t = t->parent())
        if (t == &transform()) covered = false;
    }
  }
  camera->SetEnabled(!covered);
}

void UiViewport::Place() {
  auto* rt = object().GetComponent<RectTransform>();
  if (!camera || !rt) return;
  Rect r = rt->screenRect();
  camera->screenRect = {r.x, r.y, r.width, r.height};
}

void UiViewport::Visit(Fields& f) { f("camera", camera); }

AMPERE_COMPONENT(UiViewport);

}  // namespace ampere
