#pragma once
// Feedback the game's mechanics give on the way: the sound manager's clips and the two short
// vibration pulses, each skipped when its manager is missing or the player turned it off.
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"

namespace ampere::game::feedback {

inline void Play(AssetRef<AudioClip> SoundManager::*clip) {
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->*clip);
}
inline void Peek() {
  if (VibrationManager* v = VibrationManager::instance.get(); v && v->canVibrate) v->VibratePeek();
}
inline void Pop() {
  if (VibrationManager* v = VibrationManager::instance.get(); v && v->canVibrate) v->VibratePop();
}

}  // namespace ampere::game::feedback
