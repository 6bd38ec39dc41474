/*
 * Start measures the offset from the player, replacing any loaded value, and LateUpdate reapplies
 * it after the frame's Update calls; without a player the camera stays put.
 */
#include "game/phone_levels/camera_follow.h"

#include "platform/engine.h"

namespace ampere::game {

void CameraFollow::Visit(Fields& f) { f("player", player)("offset", offset)("speed", speed); }
void CameraFollow::Start() {
  if (player) offset = transform().position() - player->transform().position();
}
void CameraFollow::LateUpdate() {
  if (player) transform().SetPosition(player->transform().position() + offset);
}

AMPERE_COMPONENT(CameraFollow);

}  // namespace ampere::game
