/*
 * Moves a material's x texture offset each frame by elapsed time times speed, scaled by direction.
 */
#include "game/phone_levels/water_offset_animation.h"

#include "platform/engine.h"

namespace ampere::game {

void WaterOffsetAnimation::Visit(Fields& f) {
  f("mat", mat)("xOffset", xOffset)("direction", direction)("speed", speed);
}

void WaterOffsetAnimation::Update() {
  xOffset += Time::deltaTime() * speed;
  // The scroll position keeps advancing while no material is set.
  if (mat.asset) mat.asset->mainTextureOffset = {xOffset * direction, 0};
}

AMPERE_COMPONENT(WaterOffsetAnimation);

}  // namespace ampere::game
