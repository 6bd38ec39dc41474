#pragma once
// What the items of both skin shops share. An item is a child of its shop's hot or star
// container, its position there is its skin index, and its object name is its store key.
// Its children, by position: 0 locked look, 1 unlocked look, 2 chosen mark, 3 the skin's
// picture, 4 hidden while chosen, and on star items 5 the earned mark (a video unlocks it).
#include <string>

#include "platform/engine.h"

namespace ampere::game {

class SkinShop;
class shopObj;

class ShopItem : public Behaviour {
 public:
  bool isUnlocked = false;
  int skinNo = 0;
  int childNo = 0;
  Ref<shopObj> sO;

  // The item's skin index, read from its place: an item in a shop that was never opened has not
  // started, so its `childNo` is not set yet.
  int SiblingIndex() const { return transform().GetSiblingIndex(); }
  const std::string& key() const { return object().name(); }
  virtual SkinShop* shop() const = 0;

  void ActiveItem();   // the unlocked look
  void DisableItem();  // no chosen mark
  // The look of the chosen item: unlocked, picture shown, chosen mark on, child 4 hidden.
  void ShowChosen();
  void ShowChild(int index, bool shown);
  // How many children the layout needs (5, or 6 for star items).
  virtual int layoutSize() const { return 5; }

  void Awake() override;
  static void Describe(TypeBuilder<ShopItem>& t);

 protected:
  void VisitItem(Fields& f);
};

// A hot item: bought with coins (drawn at random by the shop), then chosen by its control.
class HotShopItem : public ShopItem {
 public:
  void Start() override;
  void CheckUnlock();
  void Selectitem();
  void BuyItem();
  static void Describe(TypeBuilder<HotShopItem>& t);

 protected:
  // Puts this hot skin on the level's phone or charger and on the preview.
  virtual void Dress(int index) = 0;
  virtual void ChosenAtStart() {}
};

// A star item: earned (the unlock meter, the chest), then unlocked by a rewarded video.
class StarShopItem : public ShopItem {
 public:
  bool isFilled = false;

  int layoutSize() const override { return 6; }
  void Start() override;
  void OnEnable() override;
  void CheckUnlock();
  void Filled();
  void Selectitem();
  void RewardCase(bool isSuccess);
  void BuyItem();
  void BuySelectitem();
  static void Describe(TypeBuilder<StarShopItem>& t);

 protected:
  virtual void Dress(int index) = 0;
  virtual void SendImpression(int index) = 0;
  virtual std::string VideoLocation(int index) const = 0;
  void VisitStarItem(Fields& f);

 private:
  void Choose();
};

}  // namespace ampere::game
