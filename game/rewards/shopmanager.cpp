/*
 * Applies the chosen skins to the level itself: its phone and the chargers that register here.
 * Start dresses the phone from the shop's saved choice, and shop items call the setters when the
 * choice changes.
 */
#include "game/rewards/shopmanager.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/charger_pin.h"
#include "game/rewards/phone_shop_manager.h"
#include "game/rewards/skin_look.h"

namespace ampere::game {

Ref<shopmanager> shopmanager::Instance;

void shopmanager::Awake() {
  if (!Instance) Instance = this;
  // Hides the authored parent object from the outset when `turnOff` is set.
  if (turnOff && parentObj) parentObj->SetActive(false);
}

void shopmanager::Start() {
  UI = UIManager::instance.get();
  pS = phoneShopManager::Instance.get();
  // A level without a phone shop wears skin 0.
  skinNo = pS ? pS->hotPhoneUnlocked : 0;
  SetHotPhoneMaterial(skinNo);
}

void shopmanager::Visit(Fields& f) {
  f("phoneTextures", phoneTextures)("phoneSkin", phoneSkin)("starParent", starParent);
  f("starChargerParent", starChargerParent)("turnOff", turnOff)("parentObj", parentObj);
}

void shopmanager::Describe(TypeBuilder<shopmanager>& t) {
  t.Order(-10)
      .Op("SetHotPhoneMaterial", &shopmanager::SetHotPhoneMaterial)
      .Op("setHotChargers", &shopmanager::setHotChargers)
      .Op("setStarChargers", &shopmanager::setStarChargers)
      .Op("DeactiveStar", &shopmanager::DeactiveStar);
}

void shopmanager::SetHotPhoneMaterial(int skin) {
  phoneShopManager* shop = phoneShopManager::Instance.get();
  // The star index is read afresh on each call, with -1 for none, so the shop's field must be
  // current before this runs.
  int star = shop ? shop->starPhoneUnlocked : -1;
  skins::DressPhone(phoneSkin.get(), phoneTextures, starParent.get(), skin, star, "level phone");
}

void shopmanager::RegisterCharger(ChargerPin* charger) {
  // Follows the latest caller, even one already in the list. The list refuses repeats, so a
  // charger is dressed once per change.
  cP = charger;
  for (auto& c : chargers_)
    if (c.get() == charger) return;
  chargers_.push_back(charger);
}

// Every charger of the level wears the choice; a level without one has nothing to dress.
void shopmanager::setHotChargers(int skin) {
  for (auto& c : chargers_)
    if (ChargerPin* pin = c.get()) pin->SetHotCharger(skin);
}

void shopmanager::setStarChargers(int skin) {
  for (auto& c : chargers_)
    if (ChargerPin* pin = c.get()) pin->SetStarShop(skin);
}

// Hides the star models but leaves the phone's own skin as it is.
void shopmanager::DeactiveStar() { skins::HideChildren(starParent.get()); }

AMPERE_COMPONENT(shopmanager);

}  // namespace ampere::game
