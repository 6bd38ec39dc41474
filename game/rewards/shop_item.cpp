/*
 * Carries a skin item from locked to unlocked to chosen, keeping its store keys, its shop's lists
 * and its child objects in step. Hot items go through BuyItem and then Selectitem. Star items are
 * first marked earned, then a successful video leads through RewardCase and BuyItem to Choose.
 * CheckUnlock has to run before Start for stored unlocks to appear in the look that Start draws.
 */
#include "game/rewards/shop_item.h"

#include <algorithm>

#include "game/publisher/admanager.h"
#include "game/rewards/shop_obj.h"
#include "game/rewards/skin_shop.h"

namespace ampere::game {

namespace {
// Removes every copy of the index, and does nothing if it is not in the list.
void Forget(std::vector<int>& list, int index) {
  list.erase(std::remove(list.begin(), list.end(), index), list.end());
}
}  // namespace

void ShopItem::VisitItem(Fields& f) { f("isUnlocked", isUnlocked)("sO", sO); }

void ShopItem::Describe(TypeBuilder<ShopItem>& t) { t.Op("ActiveItem", &ShopItem::ActiveItem); }

// A short layout is an authoring fault: say which item once, then show what there is.
void ShopItem::Awake() {
  if (transform().childCount() < layoutSize())
    Log::Error(Str("shop item ", object().Path(), ": needs ", layoutSize(),
                   " children (locked, unlocked, chosen, ", "picture, unchosen",
                   layoutSize() > 5 ? ", earned" : "", "), has ", transform().childCount()));
}

void ShopItem::ShowChild(int index, bool shown) {
  // A missing child is skipped, so a short layout still shows what it has.
  if (Transform* child = transform().GetChild(index)) child->object().SetActive(shown);
}

void ShopItem::ActiveItem() {
  ShowChild(0, false);
  ShowChild(1, true);
  ShowChild(3, true);
  // Selectitem and BuySelectitem refuse an item without this flag, so the buying paths call
  // ActiveItem before them.
  isUnlocked = true;
}

void ShopItem::DisableItem() { ShowChild(2, false); }

void ShopItem::ShowChosen() {
  ShowChild(0, false);
  ShowChild(1, true);
  ShowChild(2, true);
  ShowChild(3, true);
  ShowChild(4, false);
}

// ---- hot items

void HotShopItem::Describe(TypeBuilder<HotShopItem>& t) {
  t.Inherits<ShopItem>().Op("Selectitem", &HotShopItem::Selectitem).Op("BuyItem", &HotShopItem::BuyItem);
}

void HotShopItem::Start() {
  SkinShop* s = shop();
  childNo = SiblingIndex();
  if (isUnlocked) ActiveItem();
  if (!s) return;
  skinNo = s->hotUnlocked;
  // -1 means no star skin is chosen. With hot 2 and star -1, item 2 gets the mark; with hot 2 and
  // star 4, no hot item gets it.
  if (skinNo == childNo && s->starUnlocked == -1) {
    ShowChild(2, true);
    ChosenAtStart();
  }
}

// Raises the flag but never clears it, so an item authored as unlocked stays so with nothing
// stored.
void HotShopItem::CheckUnlock() {
  if (StoredInt(key(), 0) != 0) isUnlocked = true;
}

void HotShopItem::Selectitem() {
  SkinShop* s = shop();
  if (!isUnlocked || !s) return;
  int index = SiblingIndex();
  Prefs::SetInt(s->names().hotKey, index);
  // The shop's items are cleared before this one is marked, so its own mark goes on last. Dress
  // follows setStarValue because dressing the phone reads the shop's star choice.
  s->DeactiveItems();
  ShowChosen();
  s->setStarValue();
  Dress(index);
}

// Takes no coins itself; payment is the caller's concern. A repeated call just stores and chooses
// the item again.
void HotShopItem::BuyItem() {
  SkinShop* s = shop();
  if (!s) return;
  Prefs::SetInt(key(), 1);
  Forget(s->hotLocked, SiblingIndex());
  ActiveItem();
  Selectitem();
}

// ---- star items

void StarShopItem::VisitStarItem(Fields& f) {
  VisitItem(f);
  f("isFilled", isFilled);
}

void StarShopItem::Describe(TypeBuilder<StarShopItem>& t) {
  t.Inherits<ShopItem>()
      .Op("Selectitem", &StarShopItem::Selectitem)
      .Op("BuyItem", &StarShopItem::BuyItem)
      .Op("RewardCase", &StarShopItem::RewardCase);
}

void StarShopItem::Start() {
  childNo = SiblingIndex();
  if (isUnlocked) {
    // Unlocked wins over earned, so an item with both flags does not get the earned look.
    ActiveItem();
  } else if (isFilled) {
    ShowChild(0, false);
    ShowChild(3, true);
    ShowChild(5, true);
  }
  if (SkinShop* s = shop()) {
    skinNo = s->starUnlocked;
    if (skinNo == childNo) ShowChild(2, true);
  }
}

void StarShopItem::OnEnable() {
  // Reads the index from its place because `childNo` is not set until Start.
  if (isFilled && !isUnlocked) SendImpression(SiblingIndex());
}

void StarShopItem::CheckUnlock() {
  if (StoredInt(key(), 0) != 0) isUnlocked = true;
  // An item named "Star3" would use the key "Star3" for unlocked and "Star3fill" for earned.
  if (StoredInt(key() + "fill", 0) != 0) isFilled = true;
}

// Stored only: the flag in memory is read again with the next scene.
void StarShopItem::Filled() { Prefs::SetInt(key() + "fill", 1); }

void StarShopItem::Selectitem() {
  SkinShop* s = shop();
  if (!s) return;
  int index = SiblingIndex();
  // An unlocked item is chosen at once, an earned one asks for the video first, and one that is
  // neither ignores the press.
  if (isUnlocked) {
    Prefs::SetInt(s->names().starKey, index);
    Choose();
  } else if (isFilled && admanager::Instance) {
    Ref<StarShopItem> self(this);
    admanager::Instance->OnRewardButtonClicked(VideoLocation(index), [self](bool ok) {
      if (StarShopItem* item = self.get()) item->RewardCase(ok);
    });
  }
}

void StarShopItem::RewardCase(bool isSuccess) {
  SkinShop* s = shop();
  if (!isSuccess || !s) return;
  Log::Info(Str("Saved No is : ", SiblingIndex()));
  // Stored here because neither BuyItem nor Choose writes the star key.
  Prefs::SetInt(s->names().starKey, SiblingIndex());
  BuyItem();
}

void StarShopItem::BuyItem() {
  SkinShop* s = shop();
  if (!s) return;
  Prefs::SetInt(key(), 1);
  // The earned mark has served its purpose once the item is unlocked, so the stored flag is
  // cleared.
  Prefs::SetInt(key() + "fill", 0);
  Forget(s->starLocked, SiblingIndex());
  ActiveItem();
  BuySelectitem();
}

void StarShopItem::BuySelectitem() {
  if (!isUnlocked) return;
  Choose();
  ShowChild(5, false);
}

// The star choice once the key is stored: the shop's field first, so the dressing that follows
// shows this star model and keeps the base map.
void StarShopItem::Choose() {
  SkinShop* s = shop();
  int index = SiblingIndex();
  s->starUnlocked = index;
  s->DeactiveItems();
  ShowChosen();
  Dress(index);
}

AMPERE_COMPONENT(ShopItem);
AMPERE_COMPONENT(HotShopItem);
AMPERE_COMPONENT(StarShopItem);

}  // namespace ampere::game
