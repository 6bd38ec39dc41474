/*
 * Casts a short ray down from its own position and, at the first miss, runs the loss: it stops the
 * plug, shatters the model, reports the fail and vibrates. The fail flag keeps later frames from
 * repeating this.
 */
#include "game/phone_levels/ground_check.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/phone_feedback.h"
#include "game/phone_levels/tile_script.h"
#include "game/phone_levels/zig_zag_player.h"

namespace ampere::game {

void GroundCheck::Visit(Fields& f) {
  f("zigZagPlayer", zigZagPlayer)("fail", fail)("dieAudio", dieAudio)("RbParent", RbParent);
  f("commonObj", commonObj)("rayLength", rayLength)("trackLayers", trackLayers);
}

void GroundCheck::Start() {
  // Gathered up front for Shatter. Without an RbParent the list stays empty and no pieces are
  // thrown.
  if (RbParent) rb = SwitchedOnBodies(RbParent->object());
}

void GroundCheck::Update() {
  // Triggers are ignored even on the track layers, so a zone lying on the track can't pass for
  // ground.
  bool onTrack = Physics::Raycast(transform().position(), -math::Up(), hit, rayLength, trackLayers,
                                  QueryTriggerInteraction::Ignore);
  if (onTrack || fail) return;
  fail = true;
  if (zigZagPlayer) zigZagPlayer->stop = true;
  if (dieAudio) dieAudio->Play();
  Shatter(commonObj.get(), RbParent ? &RbParent->object() : nullptr, rb, transform().position());
  if (UIManager::instance) UIManager::instance->fail(1.5f);
  VibrateFor(150);
  if (zigZagPlayer && zigZagPlayer->tS) zigZagPlayer->tS->SetEnabled(false);
}

AMPERE_COMPONENT(GroundCheck);

}  // namespace ampere::game
