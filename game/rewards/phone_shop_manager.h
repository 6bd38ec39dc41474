#pragma once
// The phone shop screen: hot phone skins bought with coins, star phone skins earned by the
// unlock meter and unlocked by a video, a 5000-coin video; the choice dresses the level's phone
// and the shop's preview at once.
#include "game/rewards/skin_shop.h"

namespace ampere::game {

class chargeShopManager;

class phoneShopManager : public SkinShop {
 public:
  static Ref<phoneShopManager> Instance;

  std::vector<int>& phoneHotLockedItems = hotLocked;
  std::vector<int>& phoneStarLockedItems = starLocked;
  std::vector<AssetRef<Texture>>& hotphoneImage = hotImages;
  int& hotPhoneUnlocked = hotUnlocked;
  int& starPhoneUnlocked = starUnlocked;
  Ref<Object> HotattentionObject, starattentionObject;
  Ref<chargeShopManager> cS;
  Ref<Object>& phoneShopPanel = shopPanel;

  void Awake() override;
  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<phoneShopManager>& t);

  const Names& names() const override;
  int GetStarPhoneValue() { return GetStarValue(); }
  void setStarPhoneValue() { setStarValue(); }

 protected:
  SkinShop* otherShop() const override;
  void CoinImpression() override;
};

}  // namespace ampere::game
