#pragma once
// Sends the impression event of a rewarded-video offer when the offer becomes visible, and
// shows the no-video popup.
#include <string>

#include "platform/engine.h"

namespace ampere::game {

class admanager;

class RvImpression : public Behaviour {
 public:
  static Ref<RvImpression> Instance;
  Ref<admanager> adM;
  Ref<Animator> menuNoAds;  // its parent object is the popup

  void Awake() override;
  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<RvImpression>& t);

  void AddPhoneCoinsRv(Object* obj);
  void AddChargerCoinsRv(Object* obj);
  void SkipLevelRv();
  void ShieldReward();
  void PhoneCaseUnlockRv(int unlockNo);
  void PhoneCaseShopUnlockRv(int unlockNo);
  void ChargeCaseShopUnlockRv(int unlockNo);
  void MultiplyCoinRv();
  void Get3ExtraKeys();
  void BonusRewardCoins();
  void NoAdsMenu();

 private:
  void Send(const std::string& location);
};

}  // namespace ampere::game
