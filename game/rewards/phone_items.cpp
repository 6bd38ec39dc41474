/*
 * Ties the shared hot and star item behaviour to the phone shop. The base classes handle buying,
 * choosing and storing; these overrides supply the shop, dress the level's phone and the preview,
 * and name the video and impression for star skins.
 */
#include "game/rewards/phone_items.h"

#include "game/publisher/rv_impression.h"
#include "game/rewards/phone_shop_manager.h"
#include "game/rewards/shop_obj.h"
#include "game/rewards/shopmanager.h"

namespace ampere::game {

// An item of a shop that was never opened is called before its start: the singleton serves.
SkinShop* HotphoneItems::shop() const { return ps ? ps.get() : phoneShopManager::Instance.get(); }

void HotphoneItems::Start() {
  ps = phoneShopManager::Instance.get();
  HotShopItem::Start();
}

void HotphoneItems::Visit(Fields& f) { VisitItem(f); }

// The star models are hidden after the skin is set, on both the level's phone and the preview, so
// none stays over a hot skin. Either target may be absent.
void HotphoneItems::Dress(int index) {
  if (shopmanager* level = shopmanager::Instance.get()) {
    level->SetHotPhoneMaterial(index);
    level->DeactiveStar();
  }
  if (shopObj* preview = sO.get()) {
    preview->SetMaterial(index);
    preview->DeactiveStar();
  }
}

SkinShop* StarPhoneItems::shop() const { return ps ? ps.get() : phoneShopManager::Instance.get(); }

void StarPhoneItems::Visit(Fields& f) {
  // Star items have no Start here to set `ps`; it comes from this field, or shop() falls back to
  // the singleton.
  VisitStarItem(f);
  f("ps", ps);
}

// Passes the star index, but the star to show is read from the shop, which Choose has updated
// beforehand. Calling DeactiveStar here would hide that star again.
void StarPhoneItems::Dress(int index) {
  if (shopmanager* level = shopmanager::Instance.get()) level->SetHotPhoneMaterial(index);
  if (shopObj* preview = sO.get()) preview->SetMaterial(index);
}

void StarPhoneItems::SendImpression(int index) {
  if (RvImpression::Instance) RvImpression::Instance->PhoneCaseShopUnlockRv(index);
}

std::string StarPhoneItems::VideoLocation(int index) const { return Str("PhoneCaseShop_", index, "_Unlock"); }

AMPERE_COMPONENT(HotphoneItems);
AMPERE_COMPONENT(StarPhoneItems);

}  // namespace ampere::game
