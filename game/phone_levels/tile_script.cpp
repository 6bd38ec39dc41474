/*
 * Adds speed times frame time to an offset each frame and writes it to the material.
 */
#include "game/phone_levels/tile_script.h"

namespace ampere::game {

void TileScript::Visit(Fields& f) { f("wire", wire)("xOffset", xOffset)("speed", speed)("isX", isX); }

void TileScript::Start() {
  // Replaces the speed field: a y tiling of 3 gives 30.
  if (wire && !isX) speed = wire->material().mainTextureScale.y * 10;
}

void TileScript::Update() {
  Renderer* r = wire.get();
  if (!r) return;
  xOffset += Time::deltaTime() * speed;
  r->material().mainTextureOffset = {0, xOffset};
}

AMPERE_COMPONENT(TileScript);

}  // namespace ampere::game
