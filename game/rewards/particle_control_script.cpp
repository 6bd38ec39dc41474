/*
 * Plays a burst of coins, lets it scatter for half a second, then flies each coin straight to a
 * target and reacts as it lands. Near-miss coins are paid on landing; chest coins were credited
 * beforehand, so landing only moves the chest's counter. ShowChestPaid runs at each exit of the
 * coroutine, on disable and before a replay, so the counter ends at the true balance even when a
 * flight is cut short.
 */
#include "game/rewards/particle_control_script.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/rewards/chest_controller.h"
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"
#include "platform/engine.h"

namespace ampere::game {

namespace {
constexpr float kArrival = 0.05f;
constexpr int kNearMissPulses = 5;
constexpr int kChestPulses = 10;

// Depth is left out, so a target at another z can still be reached.
float PlaneDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void ParticleControlScript::Visit(Fields& f) {
  f("levelCompleteAnimator", levelCompleteAnimator)("particleSpeed", particleSpeed)("speedIncrement",
                                                                                    speedIncrement);
  f("coinsCount", coinsCount, 0, 1000)("releaseCoinsSound", releaseCoinsSound)("coinSound", coinSound)(
      "pTime", pTime);
  f("ps", ps)("isNearMiss", isNearMiss)("chestController", chestController);
}

void ParticleControlScript::ShowChestPaid() {
  addCount = 0;
  if (ChestController* chest = chestController.get()) chest->ShowCredited();
}

void ParticleControlScript::OnDisable() { ShowChestPaid(); }

void ParticleControlScript::PlayControlledParticles(Vec3 pos, Object* targetUI, bool isRewardVideo,
                                                    bool lvlComplete, bool isMoreCoins) {
  isLvlComplete = lvlComplete;
  moreCoins = isMoreCoins;
  rewardVideoCoins = isRewardVideo;
  sliderLerped = false;
  ShowChestPaid();  // a burst played again before its last flight ended
  transform().SetPosition(pos);
  StartRoutine(PlayCoinParticlesCoroutine(ps, targetUI));
}

Routine ParticleControlScript::PlayCoinParticlesCoroutine(Ref<ParticleSystem> system,
                                                          Ref<Object> targetUIElement) {
  if (!system) {
    ShowChestPaid();
    co_return;
  }
  int count = std::max(0, coinsCount);
  fountainSoundPlayed = false;
  std::vector<Vec3> distances(count, Vec3{0, 0, 0});
  std::vector<bool> reached(count, false);
  // Only the time and count are replaced; other settings of an authored burst are kept.
  ParticleBurst burst = system->burstCount() > 0 ? system->GetBurst(0) : ParticleBurst{};
  burst.time = 0;
  burst.count = count;
  system->SetBurst(0, burst);
  if (releaseCoinsSound) releaseCoinsSound->Play();
  system->Play();
  co_await Wait(0.5);

  std::vector<Particle> live;
  // The system is tested again after each wait, as it may have been destroyed meanwhile.
  int alive = system ? system->GetParticles(live) : 0;
  if (alive == 0) {
    // Nothing flew: the chest's counter shows its case at once; a near-miss burst pays nothing.
    ShowChestPaid();
    co_return;
  }
  // Despite the name these are starting positions. They fix each coin's speed for the whole
  // flight.
  for (int i = 0; i < count; ++i) distances[i] = i < alive ? live[i].position : Vec3{0, 0, 0};

  while (true) {
    if (!system || !system->isPlaying()) {
      // Coins still in the air when the steering ended were paid all the same.
      ShowChestPaid();
      timer = 0;
      Log::Info("Finished");
      co_await NextFrame();
      co_return;
    }
    int n = system->GetParticles(live);
    Vec3 target = targetUIElement ? targetUIElement->transform().position() : Vec3{0, 0, 0};
    for (int i = 0; i < n; ++i) {
      Particle& p = live[i];
      Vec3 old = p.position;
      if (i < count) {
        // Speed grows with the starting distance, so near and far coins take the same time. From 6
        // units away, with pTime 0.5 and a 0.02 s frame, a step is 0.24 and 25 steps cover it.
        float step = PlaneDistance(target, distances[i]) / pTime * Time::deltaTime();
        float left = PlaneDistance(target, old);
        // Snapping to the target on the last step prevents overshooting and a division by zero.
        Vec3 next = left <= step || left == 0 ? Vec3{target.x, target.y, 0}
                                              : Vec3{old.x + (target.x - old.x) / left * step,
                                                     old.y + (target.y - old.y) / left * step, 0};
        p.position = next;
        p.velocity = {0, 0, 0};  // steered coins fly the straight line only, or they never land
      }
      // Tests the position before this step, so a coin that snaps now counts as landed on the next
      // pass.
      if (PlaneDistance(target, old) < kArrival) {
        p.color = Color::Clear();
        // A landed coin stays at the target, invisible, and would be counted again on each later
        // pass without this flag.
        if (i < count && !reached[i]) {
          reached[i] = true;
          ++addCount;
          if (SoundManager* s = SoundManager::instance.get()) s->PlayCoin();
          if (isNearMiss) {
            if (i <= kNearMissPulses) StartRoutine(VibrationDelay());
            if (UIManager::instance) UIManager::instance->AddCoins(kNearMissPay);
          } else if (ChestController* chest = chestController.get()) {
            chest->CoinLanded(kChestPay);
            // The last landing jumps to the full balance, which covers amounts too large for one
            // burst to show coin by coin.
            if (addCount == count) ShowChestPaid();
            if (i <= kChestPulses) StartRoutine(VibrationDelay());
          }
        }
        if (coinSound && !fountainSoundPlayed) {
          coinSound->Play();
          fountainSoundPlayed = true;
        }
      }
    }
    // The steering changed a copied list; it takes effect only when written back.
    system->SetParticles(live, n);
    timer += Time::deltaTime() * 0.5f;
    t += Time::deltaTime() * 0.5f;
    // The timer runs at half speed, so emission stops after about one second of summed frame time.
    // The loop keeps steering until the system is no longer playing.
    if (timer > 0.5f) {
      system->Stop();
      co_await NextFrame();
    }
    co_await Wait(Time::deltaTime() * 0.5f);
  }
}

Routine ParticleControlScript::VibrationDelay() {
  // Requests within a tenth of a second of the last pulse are dropped, so coins landing together
  // give one pulse.
  if (vibrate) co_return;
  vibrate = true;
  if (VibrationManager::instance) VibrationManager::instance->VibratePop();
  co_await Wait(0.1);
  vibrate = false;
}

void ParticleControl::PlayControlParticles(Vec3, Object*) {}

AMPERE_COMPONENT(ParticleControlScript);
AMPERE_COMPONENT(ControlledParticles);
AMPERE_COMPONENT(ParticleControl);

}  // namespace ampere::game
