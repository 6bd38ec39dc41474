/*
 * Plays effect clips on one audio source and raises the pitch of coins that follow each other
 * closely. PlayCoin and PlayBottle both go through PlaySound, which asks CoinPitch for a pitch
 * only when the clip is a coin sound. CoinPitch remembers the last coin's clip, time and step, and
 * PlayCoin reads that memory to thin out bursts.
 */
#include "game/settings/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace ampere::game {

Ref<SoundManager> SoundManager::instance;

namespace {
// The major scale's steps in semitones: a run of coins climbs it and stays at the top.
constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
}  // namespace

void SoundManager::Awake() {
  // The first manager stays; a later one destroys its own object and returns before it can replace
  // the instance.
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
  f("breackSound", breackSound)("wall", wall)("bottleSounds", bottleSounds)("button", button);
}

void SoundManager::Describe(TypeBuilder<SoundManager>& t) { t.Op("PlayBottle", &SoundManager::PlayBottle); }

float SoundManager::CoinPitch(const std::shared_ptr<AudioClip>& clip) {
  float now = Time::unscaledTime();
  // Changing between the two coin clips restarts the scale. The third coin of a run has step 2, 4
  // semitones, so its pitch is about 1.26; from the eighth on it stays at 2.
  bool run = clip == lastCoin_ && now - lastCoinTime_ <= kCoinRunGap;
  coinStep_ = run ? std::min(coinStep_ + 1, static_cast<int>(std::size(kScale)) - 1) : 0;
  lastCoin_ = clip;
  lastCoinTime_ = now;
  return std::pow(2.0f, static_cast<float>(kScale[coinStep_]) / 12.0f);
}

void SoundManager::PlaySound(const AssetRef<AudioClip>& audioClip) {
  if (!AS || !audioClip) return;
  const auto& clip = audioClip.asset;
  bool coin = clip == coinUp.asset || clip == coinAdd.asset;
  AS->PlayOneShot(clip, 1, coin ? CoinPitch(clip) : 1);
}

void SoundManager::PlayCoin() {
  // A skipped coin leaves lastCoinTime_ alone, so spacing is measured from the last coin heard:
  // coins at 0, 0.05 and 0.10 seconds sound at 0 and 0.10.
  if (lastCoin_ == coinAdd.asset && Time::unscaledTime() - lastCoinTime_ < kCoinSpacing) return;
  PlaySound(coinAdd);
}

void SoundManager::PlayBottle() {
  if (bottleSounds.empty()) return;
  PlaySound(bottleSounds[Random::Range(0, static_cast<int>(bottleSounds.size()))]);
}

AMPERE_COMPONENT(SoundManager);

}  // namespace ampere::game
