/*
 * Keeps one sound manager alive across scene loads and plays its clips through the single source
 * AS. The first instance to wake registers itself, and PlayBottle picks a random clip and hands it
 * to PlaySound.
 */
#include "game/settings/sound_manager.h"

#include "platform/engine.h"

namespace ampere::game {

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
  // A later duplicate destroys its own object and returns early, leaving the registered instance
  // untouched.
  if (instance && instance.get() != this) {
    ampere::Destroy(&object());
    return;
  }
  instance = this;
  DontDestroyOnLoad(&object());
}

void SoundManager::Visit(Fields& f) {
  f("AS", AS)("charge", charge)("screenBroken", screenBroken)("coinUp", coinUp)("coinAdd", coinAdd);
  f("swipeSound", swipeSound)("swipeBorderHit", swipeBorderHit)("wireTap", wireTap)("brickSound", brickSound);
  f("breackSound", breackSound)("wall", wall)("bottleSounds", bottleSounds);
}

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
  t.Op("PlayBottle", &SoundManager::PlayBottle);
}

void SoundManager::PlaySound(const AssetRef<AudioClip>& audioClip) {
  if (AS) AS->PlayOneShot(audioClip.asset);
}

void SoundManager::PlayBottle() {
  // An empty list has no element to index, so it plays nothing.
  if (bottleSounds.empty()) return;
  PlaySound(bottleSounds[Random::Range(0, static_cast<int>(bottleSounds.size()))]);
}

AMPERE_COMPONENT(SoundManager);

}  // namespace ampere::game
