#pragma once
// The charger shop screen: the phone shop's twin for charger skins. Its star skins are earned
// from the chest of keys, which draws its prize here and hands it over here.
#include "game/rewards/skin_shop.h"

namespace ampere::game {

class phoneShopManager;
class shopObj;

class chargeShopManager : public SkinShop {
 public:
  static Ref<chargeShopManager> Instance;

  std::vector<int>& chargeHotLockedItems = hotLocked;
  std::vector<int>& chargeStarLockedItems = starLocked;
  std::vector<AssetRef<Texture>>& hotchargerImage = hotImages;
  std::vector<AssetRef<Texture>> starChargerImage;
  int& hotChargeUnlocked = hotUnlocked;
  int& starChargeUnlocked = starUnlocked;
  Ref<shopObj> sO;
  int ChestunlockedNo = 0;
  Ref<phoneShopManager> pS;
  Ref<Object>& chargerShopPanel = shopPanel;

  void Awake() override;
  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<chargeShopManager>& t);

  const Names& names() const override;
  int GetStarChargerValue() { return GetStarValue(); }
  void setStarChargeValue() { setStarValue(); }
  int ChestBestPrize();
  void ChestUnlockItem();

 protected:
  SkinShop* otherShop() const override;
  void CoinImpression() override;
};

}  // namespace ampere::game
