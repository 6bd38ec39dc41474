/*
 * Fits the shared hot and star shop items to the charger shop. The overrides tell an item which
 * shop holds its lists and put the charger picked by index on both the level and the preview. Star
 * items also name their unlock video and report its impression.
 */
#include "game/rewards/charger_items.h"

#include "game/publisher/rv_impression.h"
#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/shop_obj.h"
#include "game/rewards/shopmanager.h"

namespace ampere::game {

// Uses the shop's Instance while cs is still unset, as it is until Start fills it.
SkinShop* HotchargerItems::shop() const { return cs ? cs.get() : chargeShopManager::Instance.get(); }

void HotchargerItems::Start() {
  cs = chargeShopManager::Instance.get();
  HotShopItem::Start();
}

void HotchargerItems::Visit(Fields& f) { VisitItem(f); }

void HotchargerItems::ChosenAtStart() { Log::Info(Str("All Crap :", shop()->starUnlocked)); }

void HotchargerItems::Dress(int index) {
  if (shopmanager* level = shopmanager::Instance.get()) level->setHotChargers(index);
  if (shopObj* preview = sO.get()) preview->SetChargerShop(index);
}

SkinShop* StarchargerItems::shop() const { return cs ? cs.get() : chargeShopManager::Instance.get(); }

void StarchargerItems::Visit(Fields& f) {
  VisitStarItem(f);
  f("cs", cs);
}

void StarchargerItems::Dress(int index) {
  // Level and preview are dressed independently, so a screen that has just one of them still shows
  // the choice.
  if (shopmanager* level = shopmanager::Instance.get()) level->setStarChargers(index);
  if (shopObj* preview = sO.get()) preview->SetChargerShop(index);
}

void StarchargerItems::SendImpression(int index) {
  if (RvImpression::Instance) RvImpression::Instance->ChargeCaseShopUnlockRv(index);
}

std::string StarchargerItems::VideoLocation(int index) const { return Str("ChargerShop_", index, "_Unlock"); }

AMPERE_COMPONENT(HotchargerItems);
AMPERE_COMPONENT(StarchargerItems);

}  // namespace ampere::game
