#pragma once
// The phone shop's items: a hot phone skin (bought, then chosen) and a star phone skin (earned,
// unlocked by a video, then chosen). Both dress the level's phone and the preview.
#include "game/rewards/shop_item.h"

namespace ampere::game {

class phoneShopManager;

class HotphoneItems : public HotShopItem {
 public:
  Ref<phoneShopManager> ps;

  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<HotphoneItems>& t) { t.Inherits<HotShopItem>(); }
  SkinShop* shop() const override;

 protected:
  void Dress(int index) override;
};

class StarPhoneItems : public StarShopItem {
 public:
  Ref<phoneShopManager> ps;

  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<StarPhoneItems>& t) { t.Inherits<StarShopItem>(); }
  SkinShop* shop() const override;

 protected:
  void Dress(int index) override;
  void SendImpression(int index) override;
  std::string VideoLocation(int index) const override;
};

}  // namespace ampere::game
