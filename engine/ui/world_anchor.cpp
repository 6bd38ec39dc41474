/*
 * Projects a world point through the main camera on each late step and moves the element there.
 */
#include "engine/ui/world_anchor.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/serialize/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

void WorldAnchor::Visit(Fields& f) { f("target", target)("offset", offset); }

void WorldAnchor::LateUpdate() { Place(); }

void WorldAnchor::Place() {
  Transform* anchor = target.get();
  // An assigned target wins; otherwise the climb stops at the first ancestor with neither a Canvas
  // nor a RectTransform. If there is none, the element stays put.
  for (Transform* p = transform().parent(); !anchor && p; p = p->parent())
    if (!p->object().GetComponent<Canvas>() && !p->object().GetComponent<RectTransform>()) anchor = p;
  Camera* cam = Camera::main();
  if (!anchor || !cam) return;
  Vec3 s = cam->WorldToScreenPoint(anchor->position() + offset);
  // Interface space is screen pixels: the root canvas sits on the screen's centre.
  if (s.z > 0) transform().SetPosition({s.x, s.y, 0});
}

AMPERE_COMPONENT(WorldAnchor);

}  // namespace ampere
