/*
 * Folds the groups on an object and its ancestors into one effect.
 */
#include "engine/ui/canvas_group.h"

#include "engine/serialize/fields.h"

namespace ampere {

CanvasGroup::Effect CanvasGroup::On(const Object& object) {
  Effect e;
  for (const Object* o = &object; o;
       o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      // Alphas multiply, so two nested groups at 0.5 give 0.25, while the flags combine with AND:
      // one false anywhere up the chain wins.
      e.alpha *= math::Clamp01(g->alpha);
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
  return e;
}

void CanvasGroup::Visit(Fields& f) {
  f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
}

AMPERE_COMPONENT(CanvasGroup);

}  // namespace ampere
