#pragma once
// What the phone shop and the charger shop share: the hot section's rising price and random
// unlock, the star section's earned items, the coin video, the affordable and greyed faces, and
// the stored choice of each section. Each shop names its own keys, locations and partners.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class UIManager;
class HotShopItem;
class StarShopItem;

class SkinShop : public Behaviour {
 public:
  static constexpr int kFirstPrice = 2500;
  static constexpr int kPriceRise = 1000;
  static constexpr int kVideoCoins = 5000;

  std::vector<int> hotLocked;   // hot items not unlocked
  std::vector<int> starLocked;  // star items neither unlocked nor earned
  Ref<Transform> hotContainer;
  Ref<Transform> starContainer;
  Ref<UIManager> UI;
  int buyValue = kFirstPrice;
  Ref<Text> buyValueText;
  Ref<Object> hotButtons;
  std::vector<AssetRef<Texture>> hotImages;
  int hotUnlocked = 0;
  int starUnlocked = -1;
  Ref<Object> attentionObject;
  Ref<Object> greyButton;
  Ref<Object> shopPanel;
  Ref<Object> unlockCoinsButton;

  // The names this shop stores and reports under.
  struct Names {
    const char* shop;          // for log lines
    const char* hotKey;        // chosen hot skin
    const char* starKey;       // worn star skin
    const char* priceKey;      // current hot price
    const char* coinLocation;  // the coin video's placement
  };
  virtual const Names& names() const = 0;

  void GetPrefs();
  void SetHotShopImages();
  void AddHotList();
  void AddStarList();
  void CheckButtons();
  void CheckAttention();
  void SendToShop();
  void BuyItem();
  void AddValue();
  void HotUnlockRandom();
  int GetStarValue();
  void FillStarList(int childNo);
  void setStarValue();
  void DeactiveItems();
  void WatchCoin();
  void AddCoins(bool isSuccess);

  HotShopItem* HotItem(int index) const;
  StarShopItem* StarItem(int index) const;
  int hotCount() const { return hotContainer ? hotContainer->childCount() : 0; }
  int starCount() const { return starContainer ? starContainer->childCount() : 0; }

  static void Describe(TypeBuilder<SkinShop>& t);

 protected:
  // The shop's start pass, after its own partners are taken.
  void StartShop();
  void VisitShop(Fields& f);
  virtual SkinShop* otherShop() const = 0;
  virtual void CoinImpression() = 0;

 private:
  void ShowPrice();
  // A stored price, or a worn skin, the shop's own rules cannot lead to is set right (once,
  // with a warning), read from the skins the player owns.
  void CheckStoredState();
};

// An int from the store; a value of another kind under the key is reported and read as the
// default, so a damaged store never steers the shops.
int StoredInt(const std::string& key, int fallback);

}  // namespace ampere::game
