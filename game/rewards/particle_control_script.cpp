#include "game/rewards/particle_control_script.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/rewards/chest_controller.h"
#include "game/settings/vibration_manager.h"
#include "platform/engine.h"

namespace ampere::game {

namespace {
constexpr float kArrival = 0.05f;
constexpr int kNearMissPulses = 5;
constexpr int kChestPulses = 10;

void ShowCount(ChestController* chest, int value) {
  if (chest && chest->coins) chest->coins->text = std::to_string(value);
}

float PlaneDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void ParticleControlScript::Visit(Fields& f) {
  f("levelCompleteAnimator", levelCompleteAnimator)("particleSpeed", particleSpeed)("speedIncrement",
                                                                                    speedIncrement);
  f("coinsCount", coinsCount, 0, 1000)("releaseCoinsSound", releaseCoinsSound)("coinSound", coinSound)(
      "pTime", pTime);
  f("ps", ps)("isNearMiss", isNearMiss)("chestController", chestController);
}

void ParticleControlScript::SettleChest() {
  int owed = owedChestCoins_;
  owedChestCoins_ = 0;
  addCount = 0;
  if (owed <= 0) return;
  if (UIManager::instance) {
    UIManager::instance->AddCoins(owed);
  } else {
    // The level is closing: the store keeps the coins for the next one.
    Prefs::SetInt("coins", Prefs::GetInt("coins", 0) + owed);
  }
}

void ParticleControlScript::OnDisable() { SettleChest(); }

void ParticleControlScript::PlayControlledParticles(Vec3 pos, Object* targetUI, bool isRewardVideo,
                                                    bool lvlComplete, bool isMoreCoins) {
  isLvlComplete = lvlComplete;
  moreCoins = isMoreCoins;
  rewardVideoCoins = isRewardVideo;
  sliderLerped = false;
  SettleChest();  // a burst played again before its last flight was credited
  if (chestController) owedChestCoins_ = std::max(0, coinsCount) * kChestPay;
  transform().SetPosition(pos);
  StartRoutine(PlayCoinParticlesCoroutine(ps, targetUI));
}

Routine ParticleControlScript::PlayCoinParticlesCoroutine(Ref<ParticleSystem> system,
                                                          Ref<Object> targetUIElement) {
  if (!system) {
    SettleChest();
    co_return;
  }
  int count = std::max(0, coinsCount);
  fountainSoundPlayed = false;
  std::vector<Vec3> distances(count, Vec3{0, 0, 0});
  std::vector<bool> reached(count, false);
  ParticleBurst burst = system->burstCount() > 0 ? system->GetBurst(0) : ParticleBurst{};
  burst.time = 0;
  burst.count = count;
  system->SetBurst(0, burst);
  if (releaseCoinsSound) releaseCoinsSound->Play();
  system->Play();
  co_await Wait(0.5);

  std::vector<Particle> live;
  int alive = system ? system->GetParticles(live) : 0;
  if (alive == 0) {
    // Nothing flew: a chest burst pays at once, a near-miss burst pays nothing.
    if (ChestController* chest = chestController.get()) {
      chest->coinsTotal += owedChestCoins_;
      SettleChest();
      ShowCount(chest, chest->coinsTotal);
    }
    co_return;
  }
  for (int i = 0; i < count; ++i) distances[i] = i < alive ? live[i].position : Vec3{0, 0, 0};

  while (true) {
    if (!system || !system->isPlaying()) {
      // Coins still in the air when the steering ended are credited all the same.
      if (owedChestCoins_ > 0) {
        SettleChest();
        if (UIManager::instance) ShowCount(chestController.get(), UIManager::instance->totalCoins);
      }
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
        float step = PlaneDistance(target, distances[i]) / pTime * Time::deltaTime();
        float left = PlaneDistance(target, old);
        Vec3 next = left <= step || left == 0 ? Vec3{target.x, target.y, 0}
                                              : Vec3{old.x + (target.x - old.x) / left * step,
                                                     old.y + (target.y - old.y) / left * step, 0};
        p.position = next;
        p.velocity = {0, 0, 0};  // steered coins fly the straight line only, or they never land
      }
      if (PlaneDistance(target, old) < kArrival) {
        p.color = Color::Clear();
        if (i < count && !reached[i]) {
          reached[i] = true;
          ++addCount;
          if (isNearMiss) {
            if (i <= kNearMissPulses) StartRoutine(VibrationDelay());
            if (UIManager::instance) UIManager::instance->AddCoins(kNearMissPay);
          } else if (chestController && UIManager::instance) {
            ShowCount(chestController.get(), UIManager::instance->totalCoins + addCount);
            if (addCount == count) {
              SettleChest();
              ShowCount(chestController.get(), UIManager::instance->totalCoins);
            }
            if (i <= kChestPulses) StartRoutine(VibrationDelay());
          }
        }
        if (coinSound && !fountainSoundPlayed) {
          coinSound->Play();
          fountainSoundPlayed = true;
        }
      }
    }
    system->SetParticles(live, n);
    timer += Time::deltaTime() * 0.5f;
    t += Time::deltaTime() * 0.5f;
    if (timer > 0.5f) {
      system->Stop();
      co_await NextFrame();
    }
    co_await Wait(Time::deltaTime() * 0.5f);
  }
}

Routine ParticleControlScript::VibrationDelay() {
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
