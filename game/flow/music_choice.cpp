/*
 * Passes its clip to the persistent pluginScript each time it is enabled, or does nothing without
 * one.
 */
#include "game/flow/music_choice.h"

#include "game/flow/plugin_script.h"

namespace ampere::game {

void MusicChoice::Visit(Fields& f) { f("clip", clip); }

void MusicChoice::OnEnable() {
  if (pluginScript::Instance) pluginScript::Instance->PlayMusic(clip);
}

AMPERE_COMPONENT(MusicChoice);

}  // namespace ampere::game
