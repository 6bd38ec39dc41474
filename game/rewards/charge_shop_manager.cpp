/*
 * Adapts the shared SkinShop to chargers by supplying its names, fields, partner shop and chest
 * prize. A chest works in two steps joined by `ChestunlockedNo`: ChestBestPrize chooses the
 * number, and ChestUnlockItem later saves it, unlocks the item and updates the preview.
 */
#include "game/rewards/charge_shop_manager.h"

#include "game/publisher/rv_impression.h"
#include "game/rewards/phone_shop_manager.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/shop_obj.h"

namespace ampere::game {

Ref<chargeShopManager> chargeShopManager::Instance;

const SkinShop::Names& chargeShopManager::names() const {
  // The entries are positional, so their order must match the fields of Names.
  static const Names n{"charger shop", "hotchargeunlocked", "starchargeunlocked", "chargehotcoin",
                       "Add_Coins_Charger"};
  return n;
}

void chargeShopManager::Awake() {
  if (!Instance) Instance = this;
  GetPrefs();
}

void chargeShopManager::Start() {
  // Fetched in Start and not in Awake, so the phone shop has had its own Awake first.
  pS = phoneShopManager::Instance.get();
  StartShop();
}

void chargeShopManager::Visit(Fields& f) {
  VisitShop(f);
  f("hotchargerImage", hotImages)("starChargerImage", starChargerImage)("sO", sO);
  f("chargerShopPanel", shopPanel);
}

void chargeShopManager::Describe(TypeBuilder<chargeShopManager>& t) {
  t.Inherits<SkinShop>().Order(-20).Op("ChestUnlockItem", &chargeShopManager::ChestUnlockItem);
}

SkinShop* chargeShopManager::otherShop() const { return pS.get(); }

void chargeShopManager::CoinImpression() {
  if (RvImpression::Instance) RvImpression::Instance->AddChargerCoinsRv(unlockCoinsButton.get());
}

int chargeShopManager::ChestBestPrize() {
  ChestunlockedNo = GetStarChargerValue();
  FillStarList(ChestunlockedNo);
  return ChestunlockedNo;
}

void chargeShopManager::ChestUnlockItem() {
  // With no locked star item left, nothing is saved or bought.
  if (chargeStarLockedItems.empty()) return;
  Log::Info(Str("Saved No is : ", ChestunlockedNo));
  // The same key as the third entry of names(); change both together.
  Prefs::SetInt("starchargeunlocked", ChestunlockedNo);
  if (StarShopItem* item = StarItem(ChestunlockedNo)) item->BuyItem();
  if (shopObj* preview = sO.get()) preview->SetChargerShop(ChestunlockedNo);
}

AMPERE_COMPONENT(chargeShopManager);

}  // namespace ampere::game
