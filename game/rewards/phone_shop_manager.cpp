/*
 * Sets up the shared skin shop for phones: its store keys, its authored fields and its link to the
 * charger shop. Awake publishes the instance and loads the preferences, then Start finds the other
 * shop and opens the shared start.
 */
#include "game/rewards/phone_shop_manager.h"

#include "game/publisher/rv_impression.h"
#include "game/rewards/charge_shop_manager.h"

namespace ampere::game {

Ref<phoneShopManager> phoneShopManager::Instance;

const SkinShop::Names& phoneShopManager::names() const {
  static const Names n{"phone shop", "hotphoneunlocked", "starphoneunlocked", "phonehotcoin",
                       "Add_Coins_Phone"};
  return n;
}

void phoneShopManager::Awake() {
  // The first instance keeps the role; a later one does not replace it while it lives.
  if (!Instance) Instance = this;
  GetPrefs();
}

void phoneShopManager::Start() {
  // Set before StartShop, so otherShop() can already answer during it.
  cS = chargeShopManager::Instance.get();
  StartShop();
}

void phoneShopManager::Visit(Fields& f) {
  VisitShop(f);
  f("hotphoneImage", hotImages)("HotattentionObject", HotattentionObject)("starattentionObject",
                                                                          starattentionObject);
  f("phoneShopPanel", shopPanel);
}

// The level's shopmanager reads this shop's chosen skin in its Start, and has order -10.
void phoneShopManager::Describe(TypeBuilder<phoneShopManager>& t) { t.Inherits<SkinShop>().Order(-20); }

SkinShop* phoneShopManager::otherShop() const { return cS.get(); }

void phoneShopManager::CoinImpression() {
  if (RvImpression::Instance) RvImpression::Instance->AddPhoneCoinsRv(unlockCoinsButton.get());
}

AMPERE_COMPONENT(phoneShopManager);

}  // namespace ampere::game
