/*
 * Dresses a preview model with a phone skin or a charger skin. Start picks the branch by
 * `isCharger`, and items call in again when the choice changes. The current star choice is read
 * from the shop singletons, where -1 means none, so a shop's star field must be updated before the
 * preview is dressed.
 */
#include "game/rewards/shop_obj.h"

#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/phone_shop_manager.h"
#include "game/rewards/skin_look.h"

namespace ampere::game {

void shopObj::Start() {
  pS = phoneShopManager::Instance.get();
  cS = chargeShopManager::Instance.get();
  // Without a shop the preview falls back to skin 0.
  skinNo = pS ? pS->hotPhoneUnlocked : 0;
  if (isCharger)
    SetCharger();
  else
    SetMaterial(skinNo);
}

void shopObj::Visit(Fields& f) {
  f("phoneTextures", phoneTextures)("phoneSkin", phoneSkin)("starParent", starParent)("isCharger", isCharger);
  f("chargerParent", chargerParent)("wire", wire)("hotwireMat", hotwireMat)("starwireMat", starwireMat);
}

void shopObj::Describe(TypeBuilder<shopObj>& t) {
  t.Op("SetMaterial", &shopObj::SetMaterial)
      .Op("SetCharger", &shopObj::SetCharger)
      .Op("SetChargerShop", &shopObj::SetChargerShop)
      .Op("UnlockShow", &shopObj::UnlockShow)
      .Op("DeactiveStar", &shopObj::DeactiveStar);
}

void shopObj::SetMaterial(int skin) {
  // Asks the singleton instead of `pS`, so a call before Start also works.
  phoneShopManager* shop = phoneShopManager::Instance.get();
  int star = shop ? shop->starPhoneUnlocked : -1;
  skins::DressPhone(phoneSkin.get(), phoneTextures, starParent.get(), skin, star, object().Path());
}

Material* shopObj::WireMaterial() { return wire ? &wire->material() : nullptr; }

// Shows the saved choice. Child 0 of `chargerParent` is the hot model and the star models follow
// it, so star 2 shows child 3.
void shopObj::SetCharger() {
  chargeShopManager* shop = chargeShopManager::Instance.get();
  if (!shop) return;
  if (shop->starChargeUnlocked == -1) {
    skins::CopyMaterial(WireMaterial(), hotwireMat, shop->hotChargeUnlocked, object().Path());
    if (chargerParent && chargerParent->GetChild(0)) chargerParent->GetChild(0)->object().SetActive(true);
  } else {
    skins::HideChildren(chargerParent.get());
    skins::CopyMaterial(WireMaterial(), starwireMat, shop->starChargeUnlocked, object().Path());
    skins::ShowOnly(chargerParent.get(), shop->starChargeUnlocked + 1, object().Path());
  }
}

// Here the caller gives the index, and the shop's star field decides which list it refers to.
// Index 2 takes the third star wire and child 3 when a star is chosen, or the third hot wire and
// child 0 when none is.
void shopObj::SetChargerShop(int index) {
  chargeShopManager* shop = chargeShopManager::Instance.get();
  bool star = shop && shop->starChargeUnlocked != -1;
  skins::CopyMaterial(WireMaterial(), star ? starwireMat : hotwireMat, index, object().Path());
  skins::ShowOnly(chargerParent.get(), star ? index + 1 : 0, object().Path());
}

void shopObj::UnlockShow(int no) {
  skins::HideChildren(starParent.get());
  Log::Info(Str("Unclocked is : ", no));
  // Star phone models start at child 0, with no offset as for chargers. If there is no such child,
  // all of them stay hidden.
  if (starParent && starParent->GetChild(no)) starParent->GetChild(no)->object().SetActive(true);
}

void shopObj::DeactiveStar() { skins::HideChildren(starParent.get()); }

AMPERE_COMPONENT(shopObj);

}  // namespace ampere::game
