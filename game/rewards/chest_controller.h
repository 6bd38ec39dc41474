#pragma once
// The chest of keys: nine closed cases, one of them holding a star charger skin while one is
// left to earn, the others coins. Each opened case costs a key; coin cases send a burst of coins
// to the screen's counter (the coins are the player's at the press; the flight only shows them).
// With the keys spent, a video gives three more, or the player leaves
// for the win screen and the leaderboard.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class ParticleControlScript;

class ChestController : public Behaviour {
 public:
  static constexpr int kCases = 9;
  static constexpr int kKeys = 3;
  static constexpr int kPrizeCoinCut = 2000;  // dealt as 200 while a skin is the best prize
  static constexpr int kPrizeCoinCutTo = 200;

  std::vector<Ref<Transform>> _case;
  std::vector<int> tempNumbers;
  std::vector<int> money;
  std::vector<int> moneyTemp;
  Ref<Transform> keyContainer;
  Ref<Object> extrakeysVideoButton;
  Ref<Object> nothanksButton;
  Ref<Object> keysOverPanel;
  std::vector<Ref<ParticleControlScript>> coinParticle;
  int coinno = 0;
  Ref<Image> bestRewardImage;
  Ref<Object> targetCoinsPosition;
  int availableItem = 0;
  int randomCase = 0;
  std::shared_ptr<Texture> availableItemSprite;
  int chestOpenCount = 0;
  bool isGlass = false, isHat = false, isShoe = false;
  Ref<Text> coins;
  int coinsTotal = 0;
  Ref<Object> SpecialItemObj;
  Ref<Object> bestCoinsReward;
  Ref<Object> leaderboardPanel;
  Ref<Object> winPanel;
  bool once = false;

  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<ChestController>& t);

  void ItemsRandom();
  void RandomAccess(int i);
  void OnCaseButtonPress(int select);
  void CoinParticle(Vec3 pos, int coinsCount);
  void CoinCollecting();
  void OnExtracKeysVideoButtonPress();
  void ExtraKeysSuccess(bool isSuccess);
  void NoThanksButton();
  // Called by the win that opens the chest, in its frame: the store holds the chest's keys
  // until they are spent or the player leaves.
  void HoldKeys();

  // The counter: a landed coin shows `coins` more, never past what the player holds.
  void CoinLanded(int coins);
  void ShowCredited();

  // Opens `chestCase` as a press on it would (the press finds its case from the selection).
  void OpenCase(Transform& chestCase);

 private:
  std::vector<Ref<Transform>> allCases_;  // every case, opened or not
  int coinsAtStart_ = 0;
  int shownWon_ = 0;  // the amounts of the coin cases opened
  int Credited() const;
  void Credit(int coins);
  // What the unused keys are worth, stored for the next start should the chest be left unfinished.
  void StoreKeysLeft();
  void CheckLayout(const std::string& where) const;
  Transform* PressedCase() const;
  void DealCoins(Transform& chestCase, bool cutPrizeCoins);
};

}  // namespace ampere::game
