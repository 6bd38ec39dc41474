/*
 * Turns the swinging needle into a coin reward. Each LateUpdate maps the needle's x to a
 * multiplier and writes the product to the label, until the video press freezes that total. The
 * ad's callback pays the frozen total and moves on to the next step; the other button moves on
 * without paying here.
 */
#include "game/rewards/bar_meter_2x3x.h"

#include <algorithm>

#include "game/flow/coin_sum.h"
#include "game/flow/ui_manager.h"
#include "game/publisher/admanager.h"
#include "game/publisher/rv_impression.h"

namespace ampere::game {

void BarMeter2x3x::Visit(Fields& f) {
  f("video2xCoins", video2xCoins)("normalCoinsInLevel", normalCoinsInLevel)("anim", anim)("slider", slider);
  f("arrow", arrow)("zones", zones);
  if (f.reading()) {
    std::string field = f.FieldPath("zones");
    f.context().validations.push_back([this, field] {
      if (zones.size() < static_cast<size_t>(kZones))
        ThrowFieldError(field, Str("needs ", kZones, " zones (x5, x3, x2), has ", zones.size()));
      // The negated test also rejects a NaN bound, which from >= to would let through.
      for (size_t i = 0; i < zones.size(); ++i)
        if (!(zones[i].from < zones[i].to)) ThrowFieldError(Str(field, "[", i, "]"), "needs from < to");
    });
  }
}

void BarMeter2x3x::Describe(TypeBuilder<BarMeter2x3x>& t) {
  t.Op("OnVideoButtonPress", &BarMeter2x3x::OnVideoButtonPress)
      .Op("OnNonVideoButtonPress", &BarMeter2x3x::OnNonVideoButtonPress);
}

void BarMeter2x3x::Awake() {
  // Until the needle first reaches a zone, the reward is the smallest one, never nothing: a
  // press in the first frame must not buy a video that pays 0.
  if (multi == 0 && !zones.empty())
    multi = std::min_element(zones.begin(), zones.end(), [](auto& a, auto& b) {
              return a.multi < b.multi;
            })->multi;
}

void BarMeter2x3x::Start() {
  rewardedCoins = kBaseReward;
  if (RvImpression::Instance) RvImpression::Instance->MultiplyCoinRv();
  _BarValue();
}

int BarMeter2x3x::ZoneAt(float x, int current) const {
  // Both bounds are exclusive. With the default zones x = 0 gives 5, x = 69 falls through to 3, x
  // = -200 gives 2, and x = 257 keeps `current`.
  for (const MultiplierZone& z : zones)
    if (x > z.from && x < z.to) return z.multi;
  return current;
}

void BarMeter2x3x::LateUpdate() {
  // The multiplier follows the needle even after a press; only the total stays put, because
  // stopAnim skips _BarValue.
  if (arrow) multi = ZoneAt(arrow->transform().localPosition().x, multi);
  if (!stopAnim) _BarValue();
}

void BarMeter2x3x::_BarValue() {
  totalEarningCoins = CoinProduct(rewardedCoins, multi);
  if (video2xCoins) video2xCoins->text = "+ " + std::to_string(totalEarningCoins);
}

void BarMeter2x3x::OnVideoButtonPress() {
  if (anim) anim->SetEnabled(false);
  stopAnim = true;
  if (!admanager::Instance) return;
  // The video outlives this call, so the callback looks the bar up again and does nothing if it is
  // gone.
  Ref<BarMeter2x3x> self(this);
  admanager::Instance->OnRewardButtonClicked("MultiplyCoin", [self](bool ok) {
    if (BarMeter2x3x* bar = self.get()) bar->VideoSuccessFullyWatched(ok);
  });
}

void BarMeter2x3x::VideoSuccessFullyWatched(bool isSuccess) {
  if (!isSuccess || !UIManager::instance) return;
  UIManager::instance->AddCoins(totalEarningCoins);
  UIManager::instance->OnNextbuttonPress();
}

void BarMeter2x3x::OnNonVideoButtonPress() {
  if (UIManager::instance) UIManager::instance->OnNextbuttonPress();
}

AMPERE_COMPONENT(BarMeter2x3x);

}  // namespace ampere::game
