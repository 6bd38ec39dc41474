/*
 * Reaches a world's draw lists through a component's object, giving null without a world.
 */
#include "engine/render/render_lists.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ampere {

RenderLists* RenderLists::Of(const Component& c) {
  World* w = c.object().world();
  return w ? w->GetSystem<RenderLists>() : nullptr;
}

AMPERE_SYSTEM(RenderLists);

}  // namespace ampere
