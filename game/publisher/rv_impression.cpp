/*
 * Reports that a rewarded-video offer was seen, and opens the popup for when no video is ready.
 * Each offer method builds its location text and hands it to Send, which passes it to admanager
 * for logging. In the other direction, admanager calls NoAdsMenu through Instance when a reward
 * click finds no video.
 */
#include "game/publisher/rv_impression.h"

#include "game/publisher/admanager.h"
#include "platform/engine.h"

namespace ampere::game {

Ref<RvImpression> RvImpression::Instance;

void RvImpression::Awake() {
  // The first one to wake keeps the role while it exists; later ones do not replace it.
  if (!Instance) Instance = this;
}

void RvImpression::Start() { adM = admanager::Instance; }

void RvImpression::Visit(Fields& f) { f("menuNoAds", menuNoAds); }

void RvImpression::Describe(TypeBuilder<RvImpression>& t) {
  t.Op("SkipLevelRv", &RvImpression::SkipLevelRv)
      .Op("ShieldReward", &RvImpression::ShieldReward)
      .Op("PhoneCaseUnlockRv", &RvImpression::PhoneCaseUnlockRv)
      .Op("PhoneCaseShopUnlockRv", &RvImpression::PhoneCaseShopUnlockRv)
      .Op("ChargeCaseShopUnlockRv", &RvImpression::ChargeCaseShopUnlockRv)
      .Op("MultiplyCoinRv", &RvImpression::MultiplyCoinRv)
      .Op("Get3ExtraKeys", &RvImpression::Get3ExtraKeys)
      .Op("BonusRewardCoins", &RvImpression::BonusRewardCoins)
      .Op("NoAdsMenu", &RvImpression::NoAdsMenu);
}

void RvImpression::Send(const std::string& location) {
  // Start has not run yet when an offer shows in the first frame: take the object then.
  if (!adM) adM = admanager::Instance;
  // Without an admanager the impression is dropped, not queued.
  if (adM) adM->RvImpressionEvent(location);
}

void RvImpression::AddPhoneCoinsRv(Object* obj) {
  // An object counts as visible only if it and all its parents are active, so an offer inside a
  // closed panel sends nothing. A null object is ignored.
  if (obj && obj->activeInHierarchy()) Send("Add_Coins_Phone");
}
void RvImpression::AddChargerCoinsRv(Object* obj) {
  if (obj && obj->activeInHierarchy()) Send("Add_Coins_Charger");
}
void RvImpression::SkipLevelRv() { Send("Skip Level"); }
void RvImpression::ShieldReward() { Send("ShieldReward"); }
// The number becomes part of the location, so 2 gives PhoneCase_2_Unlock. The shop variants below
// use other prefixes, which keeps the same case number apart in the analytics.
void RvImpression::PhoneCaseUnlockRv(int unlockNo) {
  Send("PhoneCase_" + std::to_string(unlockNo) + "_Unlock");
}
void RvImpression::PhoneCaseShopUnlockRv(int unlockNo) {
  Send("PhoneCaseShop_" + std::to_string(unlockNo) + "_Unlock");
}
void RvImpression::ChargeCaseShopUnlockRv(int unlockNo) {
  Send("ChargerShop_" + std::to_string(unlockNo) + "_Unlock");
}
void RvImpression::MultiplyCoinRv() { Send("MultiplyCoin"); }
void RvImpression::Get3ExtraKeys() { Send("Get 3 ExtraKeys"); }
void RvImpression::BonusRewardCoins() { Send("Bonus RewardCoins"); }

void RvImpression::NoAdsMenu() {
  // The popup is reached through its animator, so without one nothing can be shown.
  if (!menuNoAds) return;
  // The parent is activated before the trigger is set, so the popup is already open when the clip
  // is asked to play.
  if (Transform* popup = menuNoAds->transform().parent()) popup->object().SetActive(true);
  menuNoAds->SetTrigger("play");
}

AMPERE_COMPONENT(RvImpression);

}  // namespace ampere::game
