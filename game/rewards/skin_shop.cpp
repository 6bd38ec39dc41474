/*
 * Sells randomly drawn hot skins at a climbing price, tracks which star skins are still locked,
 * and resets stored choices that ownership does not support. GetPrefs loads the worn choices;
 * StartShop then loads the price, rebuilds the locked lists and checks price and choices against
 * the items. The locked lists hold child indexes into the containers, not positions of their own.
 * BuyItem and AddCoins affect the coin total both shops are judged by, so each also refreshes the
 * partner returned by otherShop().
 */
#include "game/rewards/skin_shop.h"

#include <algorithm>

#include "game/flow/coin_sum.h"
#include "game/flow/ui_manager.h"
#include "game/publisher/admanager.h"
#include "game/rewards/shop_item.h"

namespace ampere::game {

int StoredInt(const std::string& key, int fallback) {
  if (!Prefs::HasKey(key)) return fallback;
  // A real int reads back the same whichever default is offered. A value of another kind yields
  // the default itself, so the two reads give 0 and 1 and the mismatch exposes it.
  if (Prefs::GetInt(key, 0) != Prefs::GetInt(key, 1)) {
    // Stored, yet not an int: a string or a float under an int key.
    Log::Warning(Str("store: \"", key, "\" does not hold a whole number; using ", fallback));
    return fallback;
  }
  return Prefs::GetInt(key, fallback);
}

void SkinShop::VisitShop(Fields& f) {
  f("hotContainer", hotContainer)("starContainer", starContainer)("buyValueText", buyValueText);
  f("hotButtons", hotButtons)("attentionObject", attentionObject)("greyButton", greyButton);
  f("unlockCoinsButton", unlockCoinsButton);
}

void SkinShop::Describe(TypeBuilder<SkinShop>& t) {
  t.Order(-20)
      .Op("SendToShop", &SkinShop::SendToShop)
      .Op("BuyItem", &SkinShop::BuyItem)
      .Op("WatchCoin", &SkinShop::WatchCoin)
      .Op("CheckAttention", &SkinShop::CheckAttention)
      .Op("CheckButtons", &SkinShop::CheckButtons)
      .Op("DeactiveItems", &SkinShop::DeactiveItems)
      .Op("FillStarList", &SkinShop::FillStarList);
}

// Stored choices beyond the authored items (an older build's store, a damaged one) fall back to
// the defaults: a wrong index must never reach the arrays behind the items.
void SkinShop::GetPrefs() {
  const Names& n = names();
  hotUnlocked = StoredInt(n.hotKey, 0);
  starUnlocked = StoredInt(n.starKey, -1);
  if (hotUnlocked < 0 || hotUnlocked >= std::max(1, hotCount())) {
    Log::Warning(Str(n.shop, ": stored \"", n.hotKey, "\" = ", hotUnlocked, " is not one of its ", hotCount(),
                     " items; wearing 0"));
    hotUnlocked = 0;
  }
  if (starUnlocked < -1 || starUnlocked >= starCount()) {
    Log::Warning(Str(n.shop, ": stored \"", n.starKey, "\" = ", starUnlocked, " is not one of its ",
                     starCount(), " items; wearing none"));
    starUnlocked = -1;
  }
  Log::Info(Str("Pref Val is :", starUnlocked));
}

// The order matters: the two list passes call CheckUnlock on the items, and CheckStoredState
// relies on the isUnlocked flags this leaves. The button and attention checks come last because
// they need the finished hotLocked list and the corrected price. GetPrefs has to run earlier, or
// the checks see only the default choices.
void SkinShop::StartShop() {
  UI = UIManager::instance.get();
  buyValue = StoredInt(names().priceKey, kFirstPrice);
  ShowPrice();
  SetHotShopImages();
  AddHotList();
  AddStarList();
  CheckStoredState();
  CheckButtons();
  CheckAttention();
}

void SkinShop::CheckStoredState() {
  const Names& n = names();
  // Every purchase unlocks one hot skin and raises the price once, in the same frame.
  int bought = 0;
  for (int k = 0; k < hotCount(); ++k)
    if (HotItem(k) && StoredInt(HotItem(k)->key(), 0) != 0) ++bought;
  bool ruleMade = false;
  // With 3 hot items the accepted prices are 2500, 3500, 4500 and 5500; k runs up to hotCount()
  // itself because the last purchase raises the price too. A stored 3000 fits none of them, and
  // with one skin bought it becomes 3500.
  for (int k = 0; k <= hotCount() && !ruleMade; ++k) ruleMade = buyValue == kFirstPrice + kPriceRise * k;
  if (!ruleMade) {
    int price = kFirstPrice + kPriceRise * bought;
    Log::Warning(Str(n.shop, ": stored \"", n.priceKey, "\" = ", buyValue, " is no price the shop asks; ",
                     price, " for the ", bought, " hot skins bought"));
    buyValue = price;
    Prefs::SetInt(n.priceKey, buyValue);
    ShowPrice();
  }
  HotShopItem* hot = HotItem(hotUnlocked);
  if (hot && !hot->isUnlocked) {
    Log::Warning(
        Str(n.shop, ": stored \"", n.hotKey, "\" = ", hotUnlocked, " is a hot skin not owned; wearing 0"));
    hotUnlocked = 0;
    Prefs::SetInt(n.hotKey, 0);
  }
  StarShopItem* star = StarItem(starUnlocked);
  // StarItem also returns null for -1, so the sign test keeps "none worn" from being reported as a
  // skin not owned.
  if (starUnlocked >= 0 && (!star || !star->isUnlocked)) {
    Log::Warning(Str(n.shop, ": stored \"", n.starKey, "\" = ", starUnlocked,
                     " is a star skin not owned; wearing none"));
    starUnlocked = -1;
    Prefs::SetInt(n.starKey, -1);
  }
}

void SkinShop::ShowPrice() {
  if (buyValueText) buyValueText->text = std::to_string(buyValue);
}

HotShopItem* SkinShop::HotItem(int index) const {
  // A missing container counts as 0 items, so this test also protects the dereference below.
  // Callers must still expect null for a child without the component.
  if (index < 0 || index >= hotCount()) return nullptr;
  return hotContainer->GetChild(index)->object().GetComponent<HotShopItem>();
}

StarShopItem* SkinShop::StarItem(int index) const {
  if (index < 0 || index >= starCount()) return nullptr;
  return starContainer->GetChild(index)->object().GetComponent<StarShopItem>();
}

void SkinShop::SetHotShopImages() {
  for (int k = 0; k < hotCount(); ++k) {
    Transform* item = hotContainer->GetChild(k);
    Transform* picture = item->GetChild(3);
    Image* image = picture ? picture->object().GetComponent<Image>() : nullptr;
    if (!image) continue;  // the item's own start reports a short layout
    if (k >= static_cast<int>(hotImages.size())) {
      Log::Warning(Str(names().shop, ": no shop picture for hot item ", k, " (", item->object().name(), ")"));
      continue;
    }
    image->SetSprite(hotImages[k].asset);
  }
}

void SkinShop::AddHotList() {
  hotLocked.clear();
  for (int k = 0; k < hotCount(); ++k) {
    HotShopItem* item = HotItem(k);
    if (!item) continue;
    item->CheckUnlock();
    if (!item->isUnlocked) hotLocked.push_back(k);
  }
}

void SkinShop::AddStarList() {
  starLocked.clear();
  for (int k = 0; k < starCount(); ++k) {
    StarShopItem* item = StarItem(k);
    if (!item) continue;
    item->CheckUnlock();
    // An earned star stays out of the list even before it is unlocked, so GetStarValue does not
    // offer it again after a rebuild.
    if (!item->isUnlocked && !item->isFilled) starLocked.push_back(k);
  }
}

void SkinShop::CheckButtons() {
  if (hotLocked.empty() && hotButtons) hotButtons->SetActive(false);
}

void SkinShop::CheckAttention() {
  if (hotLocked.empty() || !UI) return;
  // Having exactly the price counts as affordable, and the two faces are always set to opposite
  // states.
  bool affordable = UI->totalCoins >= buyValue;
  if (greyButton) greyButton->SetActive(!affordable);
  if (attentionObject) attentionObject->SetActive(affordable);
}

void SkinShop::SendToShop() {
  // This key is fixed rather than taken from names(), so the shops share it: once one has opened
  // itself this way, the other's call returns here.
  if (!UI || UI->totalCoins < buyValue || Prefs::GetInt("firsttimeshop", 0) != 0) return;
  Prefs::SetInt("firsttimeshop", 1);
  if (shopPanel) shopPanel->SetActive(true);
  CoinImpression();
}

void SkinShop::BuyItem() {
  if (!UI) return;
  if (UI->totalCoins < buyValue) {
    Log::Info("No Money");
    return;
  }
  // Coins pay for an unlock only: with every hot skin unlocked there is nothing to sell.
  if (hotLocked.empty()) {
    Log::Info(Str(names().shop, ": every hot skin is unlocked already"));
    return;
  }
  // The price is passed on before AddValue raises it: at 2500, SaveCoins gets 2500 and the next
  // purchase asks 3500.
  UI->SaveCoins(buyValue);
  AddValue();
  HotUnlockRandom();
  CheckButtons();
  setStarValue();
  CheckAttention();
  if (SkinShop* other = otherShop()) other->CheckAttention();
}

void SkinShop::AddValue() {
  buyValue = CoinSum(buyValue, kPriceRise);
  Prefs::SetInt(names().priceKey, buyValue);
  ShowPrice();
}

void SkinShop::HotUnlockRandom() {
  if (hotLocked.empty()) return;
  // The draw picks a position in the list and yields a child index: with hotLocked holding 1, 4
  // and 5, position 1 gives item 4.
  int drawn = hotLocked[Random::Range(0, static_cast<int>(hotLocked.size()))];
  if (HotShopItem* item = HotItem(drawn)) {
    item->BuyItem();
  } else {
    hotLocked.erase(std::remove(hotLocked.begin(), hotLocked.end(), drawn), hotLocked.end());
    Log::Error(Str(names().shop, ": hot item ", drawn, " has no item behaviour"));
  }
}

// Returns a child index that FillStarList accepts, or -1 when no star is left to earn.
int SkinShop::GetStarValue() {
  if (starLocked.empty()) return -1;
  return starLocked[Random::Range(0, static_cast<int>(starLocked.size()))];
}

void SkinShop::FillStarList(int childNo) {
  if (StarShopItem* item = StarItem(childNo)) item->Filled();
}

// Takes off the worn star in memory and in the store, since any value but -1 makes DressPhone pass
// over the hot skin just bought.
void SkinShop::setStarValue() {
  starUnlocked = -1;
  Prefs::SetInt(names().starKey, -1);
}

void SkinShop::DeactiveItems() {
  for (int k = 0; k < hotCount(); ++k)
    if (HotShopItem* item = HotItem(k)) item->DisableItem();
  for (int k = 0; k < starCount(); ++k)
    if (StarShopItem* item = StarItem(k)) item->DisableItem();
}

void SkinShop::WatchCoin() {
  if (!admanager::Instance) return;
  // The video can outlast the shop, so the callback holds a Ref and does nothing if the shop is
  // gone by then.
  Ref<SkinShop> self(this);
  admanager::Instance->OnRewardButtonClicked(names().coinLocation, [self](bool ok) {
    if (SkinShop* s = self.get()) s->AddCoins(ok);
  });
}

void SkinShop::AddCoins(bool isSuccess) {
  if (!isSuccess || !UI) return;
  UI->AddCoins(kVideoCoins);
  CheckAttention();
  if (SkinShop* other = otherShop()) other->CheckAttention();
}

AMPERE_COMPONENT(SkinShop);

}  // namespace ampere::game
