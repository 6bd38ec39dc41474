/*
 * Advances the wire material's y texture offset each frame by elapsed time times speed.
 */
#include "game/phone_levels/tile_script.h"

namespace ampere::game {

void TileScript::Visit(Fields& f) { f("wire", wire)("xOffset", xOffset)("speed", speed)("isX", isX); }

void TileScript::Start() {
  if (wire) mat = &wire->material();
  // A y tiling of 3 replaces the configured speed with 30; isX keeps it.
  if (mat && !isX) speed = mat->mainTextureScale.y * 10;
}

void TileScript::Update() {
  if (!mat) return;
  xOffset += Time::deltaTime() * speed;
  mat->mainTextureOffset = {0, xOffset};
}

AMPERE_COMPONENT(TileScript);

}  // namespace ampere::game
