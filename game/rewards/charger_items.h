#pragma once
// The charger shop's items: a hot charger skin (bought, then chosen) and a star charger skin
// (earned from the chest, unlocked by a video, then chosen). Both dress the level's chargers
// and the preview; the charger switches its plug model itself.
#include "game/rewards/shop_item.h"

namespace ampere::game {

class chargeShopManager;

class HotchargerItems : public HotShopItem {
 public:
  Ref<chargeShopManager> cs;

  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<HotchargerItems>& t) { t.Inherits<HotShopItem>(); }
  SkinShop* shop() const override;

 protected:
  void Dress(int index) override;
  void ChosenAtStart() override;
};

class StarchargerItems : public StarShopItem {
 public:
  Ref<chargeShopManager> cs;

  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<StarchargerItems>& t) { t.Inherits<StarShopItem>(); }
  SkinShop* shop() const override;

 protected:
  void Dress(int index) override;
  void SendImpression(int index) override;
  std::string VideoLocation(int index) const override;
};

}  // namespace ampere::game
