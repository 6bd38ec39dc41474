/*
 * Deals coins and at most one skin to nine cases, and opens them against three keys. A press goes
 * through PressedCase to OpenCase, which credits coins at once and sends a burst for show, or has
 * the shop unlock the skin. Opened cases leave _case, so a new deal after the extra-keys video
 * touches just the closed ones. A case's kind lives in the name of its prize object. StoreKeysLeft
 * reads the key count and the case labels, so it has to run after a change to either.
 */
#include "game/rewards/chest_controller.h"

#include <algorithm>
#include <charconv>

#include "game/common/show.h"
#include "game/flow/coin_sum.h"
#include "game/flow/shown_coins.h"
#include "game/flow/ui_manager.h"
#include "game/flow/unfinished_chest.h"
#include "game/publisher/admanager.h"
#include "game/publisher/rv_impression.h"
#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/particle_control_script.h"
#include "game/settings/sound_manager.h"

namespace ampere::game {

namespace {
// Marks a coin case when it is the name of the case's prize object. RandomAccess overwrites it
// with a number, and ItemsRandom restores it once no skin is on offer.
constexpr const char* kCoinCaseName = "Access";

// A case's children by position: 1 the open face (1/0 coins, 1/1 prize), 2 the closed lid.
Transform* Child(Transform* t, int i) { return t ? t->GetChild(i) : nullptr; }
Transform* OpenFace(Transform& c) { return Child(&c, 1); }
Transform* CoinFace(Transform& c) { return Child(OpenFace(c), 0); }
Transform* PrizeFace(Transform& c) { return Child(OpenFace(c), 1); }
Transform* Lid(Transform& c) { return Child(&c, 2); }
Text* CoinLabel(Transform& c) {
  Transform* label = Child(CoinFace(c), 0);
  return label ? label->object().GetComponent<Text>() : nullptr;
}
bool IsCoinCase(Transform& c) {
  Transform* prize = PrizeFace(c);
  return prize && prize->object().name() == kCoinCaseName;
}

// "+150" and "150" read as 150; anything else as 0.
int ParseAmount(const std::string& text) {
  // from_chars accepts no leading plus, so it is skipped by hand. The whole text must be used up:
  // "150x" gives 0, and so does a number too large for int.
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  int value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end ? value : 0;
}

// A case pays its amount in whole tens (one flying coin is ten).
int Payable(int amount) { return std::max(0, amount) / 10 * 10; }

// The `keys` smallest of `amounts`, summed.
int SmallestSum(std::vector<int> amounts, int keys) {
  // The list is a copy, so sorting leaves the caller's order alone. Taking the smallest gives a
  // floor that no choice of cases can undercut: for 200, 50, 155 and 100 with 3 keys it is 50 +
  // 100 + 150 = 300. The long long keeps large amounts from overflowing on the way.
  std::sort(amounts.begin(), amounts.end());
  long long sum = 0;
  for (int i = 0; i < keys && i < static_cast<int>(amounts.size()); ++i) sum += Payable(amounts[i]);
  return CoinSum(0, sum);
}

bool SkinOnOffer() {
  chargeShopManager* shop = chargeShopManager::Instance.get();
  return shop && !shop->chargeStarLockedItems.empty();
}
}  // namespace

void ChestController::Visit(Fields& f) {
  f("_case", _case)("money", money)("keyContainer", keyContainer)("extrakeysVideoButton",
                                                                  extrakeysVideoButton);
  f("nothanksButton", nothanksButton)("keysOverPanel", keysOverPanel)("coinParticle", coinParticle);
  f("bestRewardImage", bestRewardImage)("targetCoinsPosition", targetCoinsPosition)("coins", coins);
  f("SpecialItemObj", SpecialItemObj)("bestCoinsReward", bestCoinsReward)("leaderboardPanel",
                                                                          leaderboardPanel);
  f("winPanel", winPanel);
  if (f.reading()) {
    std::string where = f.context().objectPath;
    f.context().validations.push_back([this, where] { CheckLayout(where); });
  }
}

// The deal and the presses read past no list: a chest authored short fails to load.
void ChestController::CheckLayout(const std::string& where) const {
  // The count must be exact: ItemsRandom fills tempNumbers with kCases numbers and uses them as
  // indexes into _case.
  if (_case.size() != kCases)
    ThrowFieldError(where + ": _case", Str("needs ", kCases, " cases, has ", _case.size()));
  for (size_t i = 0; i < _case.size(); ++i) {
    Transform& c = *_case[i];
    if (!CoinLabel(c) || !PrizeFace(c) || !PrizeFace(c)->object().GetComponent<Image>() || !Lid(c))
      ThrowFieldError(Str(where, ": _case[", i, "]"),
                      "needs children 1 (open face: 0 coins with a label, 1 a prize image) and 2 (the lid)");
  }
  // Extra amounts are allowed; a deal draws without putting back, so the surplus just stays
  // undealt.
  if (money.size() < kCases)
    ThrowFieldError(where + ": money", Str("needs ", kCases, " amounts, has ", money.size()));
  // One burst per case, because coinno is not reset when a video gives new keys and all nine cases
  // may hold coins.
  if (coinParticle.size() < kCases)
    ThrowFieldError(where + ": coinParticle",
                    Str("needs ", kCases, " coin bursts, has ", coinParticle.size()));
  if (!keyContainer || keyContainer->childCount() < kKeys)
    ThrowFieldError(where + ": keyContainer", Str("needs ", kKeys, " key slots"));
  // OpenCase uses a slot's child 0 without a null check and relies on this one.
  for (int k = 0; k < kKeys; ++k)
    if (keyContainer->GetChild(k)->childCount() < 1)
      ThrowFieldError(Str(where, ": keyContainer slot ", k), "needs the key picture as its child 0");
}

void ChestController::Describe(TypeBuilder<ChestController>& t) {
  t.Op("OnCaseButtonPress", &ChestController::OnCaseButtonPress)
      .Op("CoinCollecting", &ChestController::CoinCollecting)
      .Op("OnExtracKeysVideoButtonPress", &ChestController::OnExtracKeysVideoButtonPress)
      .Op("NoThanksButton", &ChestController::NoThanksButton)
      .Op("HoldKeys", &ChestController::HoldKeys);
}

// Works from the authored amounts, not the labels, since the labels are written only when Start
// deals. While a skin is on offer, 2000 has to count as the 200 it will be dealt as, or the stored
// worth could be too high.
void ChestController::HoldKeys() {
  std::vector<int> amounts = money;
  if (SkinOnOffer())
    for (int& a : amounts)
      if (a == kPrizeCoinCut) a = kPrizeCoinCutTo;
  HoldChestKeys(kKeys, SmallestSum(amounts, kKeys));
}

void ChestController::StoreKeysLeft() {
  // With one case opened, two keys are left; closed coin cases showing +50, +100 and +200 then
  // store 150. The skin's case is left out, and opened cases are no longer in _case.
  int keys = std::max(0, kKeys - chestOpenCount);
  std::vector<int> amounts;
  for (auto& c : _case)
    if (IsCoinCase(*c)) amounts.push_back(ParseAmount(CoinLabel(*c)->text));
  HoldChestKeys(keys, SmallestSum(amounts, keys));
}

int ChestController::Credited() const {
  return UIManager::instance ? UIManager::instance->totalCoins : Prefs::GetInt("coins", 0);
}

void ChestController::Credit(int coins) {
  if (UIManager::instance)
    UIManager::instance->AddCoins(coins);
  else
    Prefs::SetInt("coins", CoinSum(Prefs::GetInt("coins", 0), coins));
  shownWon_ = CoinSum(shownWon_, coins);
  // The total passed on is the balance at the start plus this chest's own wins, not the current
  // balance, so coins added from elsewhere meanwhile do not enter it.
  ShowCoinTotal(CoinSum(coinsAtStart_, shownWon_));
}

void ChestController::CoinLanded(int coins) {
  // The coins were credited at the press, so the balance is the ceiling: a counter at 995 with
  // 1000 held goes to 1000 when a coin of 10 lands.
  coinsTotal = std::min(CoinSum(coinsTotal, coins), Credited());
  if (this->coins) this->coins->text = std::to_string(coinsTotal);
}

void ChestController::ShowCredited() {
  coinsTotal = Credited();
  if (coins) coins->text = std::to_string(coinsTotal);
}

void ChestController::Start() {
  // Both copies must be taken before ItemsRandom: dealing erases from money, and a later deal
  // refills it from moneyTemp. StoreKeysLeft comes last because it reads the labels the deal has
  // written.
  allCases_ = _case;
  moneyTemp = money;
  ItemsRandom();
  coinsAtStart_ = Credited();
  shownWon_ = 0;
  ShowCredited();
  StoreKeysLeft();
}

void ChestController::DealCoins(Transform& chestCase, bool cutPrizeCoins) {
  Show(&CoinFace(chestCase)->object(), true);
  if (money.empty()) {
    Log::Warning(Str(object().Path(), ": no amount left to deal to ", chestCase.object().name()));
    return;
  }
  int k = Random::Range(0, static_cast<int>(money.size()));
  int amount = money[k];
  // Erasing the drawn entry means each one is dealt at most once per deal; an amount repeats only
  // if it is listed twice.
  money.erase(money.begin() + k);
  if (cutPrizeCoins && amount == kPrizeCoinCut) amount = kPrizeCoinCutTo;
  CoinLabel(chestCase)->text = "+" + std::to_string(amount);
}

// Runs for the first deal and again after the extra-keys video. The second time it relabels the
// cases still closed from the full list, so an amount already paid can turn up again.
void ChestController::ItemsRandom() {
  for (auto& c : _case) {
    Show(&CoinFace(*c)->object(), false);
    Show(&PrizeFace(*c)->object(), false);
  }
  tempNumbers.clear();
  // Filled in order, so the number at k is k itself and randomCase is a valid index into _case.
  for (int i = 0; i < kCases; ++i) tempNumbers.push_back(i);
  money = moneyTemp;
  chargeShopManager* shop = chargeShopManager::Instance.get();
  if (shop && !shop->chargeStarLockedItems.empty()) {
    for (auto& c : _case) {
      if (IsCoinCase(*c))
        DealCoins(*c, true);
      else
        Show(&PrizeFace(*c)->object(), true);
    }
    // `once` keeps a second deal from placing another skin: the first prize case, if still closed,
    // keeps its name and picture. This has to follow the loop above, because RandomAccess hides
    // the coin face the loop has just shown.
    if (!once && !_case.empty()) {
      int k = Random::Range(0, static_cast<int>(_case.size()));
      randomCase = tempNumbers[k];
      tempNumbers.erase(tempNumbers.begin() + k);
      RandomAccess(randomCase);
      once = true;
    }
  } else {
    Log::Info("Nothing items to unlock");
    if (bestRewardImage) bestRewardImage->object().SetActive(false);
    Show(bestCoinsReward.get(), true);
    for (auto& c : _case) {
      // A prize case left closed once its skin is gone pays coins like the others.
      Show(&PrizeFace(*c)->object(), false);
      // Without the name put back, OpenCase would still take the case for a skin and pay no coins.
      PrizeFace(*c)->object().SetName(kCoinCaseName);
      DealCoins(*c, false);
    }
  }
}

// The argument is ignored; the case comes from randomCase. If the shop has no picture, the case
// still becomes the prize case and keeps the image it had.
void ChestController::RandomAccess(int) {
  chargeShopManager* shop = chargeShopManager::Instance.get();
  if (!shop || randomCase < 0 || randomCase >= static_cast<int>(_case.size())) return;
  isGlass = isHat = isShoe = false;
  availableItem = shop->ChestBestPrize();
  availableItemSprite = availableItem >= 0 && availableItem < static_cast<int>(shop->starChargerImage.size())
                            ? shop->starChargerImage[availableItem].asset
                            : nullptr;
  if (!availableItemSprite)
    Log::Warning(Str(object().Path(), ": the charger shop has no picture for star charger ", availableItem));
  Transform& prizeCase = *_case[randomCase];
  Show(&CoinFace(prizeCase)->object(), false);
  Object& prize = PrizeFace(prizeCase)->object();
  prize.SetActive(true);
  if (availableItemSprite) prize.GetComponent<Image>()->SetSprite(availableItemSprite);
  // From here on IsCoinCase is false for this case, which steers later deals, the stored worth and
  // the press.
  prize.SetName(std::to_string(randomCase));
  if (bestRewardImage && availableItemSprite) bestRewardImage->SetSprite(availableItemSprite);
  isGlass = true;
  Log::Info(std::to_string(randomCase));
}

Transform* ChestController::PressedCase() const {
  EventSystem* events = EventSystem::current();
  Object* selected = events ? events->currentSelectedGameObject() : nullptr;
  // The selected object may sit deep inside a case, so the walk goes up through the parents until
  // one is a case. It searches allCases_, so an opened case is found too and OpenCase turns it
  // away.
  for (Transform* t = selected ? &selected->transform() : nullptr; t; t = t->parent())
    for (auto& c : allCases_)
      if (c.get() == t) return t;
  return nullptr;
}

void ChestController::OnCaseButtonPress(int) {
  if (Transform* c = PressedCase()) OpenCase(*c);
}

void ChestController::OpenCase(Transform& chestCase) {
  // An opened case has paid already: a second press on it neither pays nor spends a burst.
  auto it = std::find_if(_case.begin(), _case.end(), [&](auto& c) { return c.get() == &chestCase; });
  if (it == _case.end()) return;
  // True once three keys are spent; the case stays closed and in _case, ready for a later key.
  if (chestOpenCount > kKeys - 1) {
    Show(keysOverPanel.get(), true);
    return;
  }
  Show(&OpenFace(chestCase)->object(), true);
  Object& lid = Lid(chestCase)->object();
  // A key is spent only if the lid was still visible. The slot is picked before the count goes up,
  // so the first opening hides the key in slot 0.
  if (lid.activeInHierarchy()) {
    lid.SetActive(false);
    if (Transform* slot = keyContainer->GetChild(chestOpenCount)) Show(&slot->GetChild(0)->object(), false);
    ++chestOpenCount;
  }
  // Must come before StoreKeysLeft, or the opened case would still count towards the unused keys.
  // The iterator is dead after this; chestCase is used instead.
  _case.erase(it);
  // With cases left, the player chooses between the video and leaving. After the ninth case there
  // is nothing to choose, so the chest closes itself half a second later.
  if (chestOpenCount == kKeys) {
    if (!_case.empty()) {
      Show(extrakeysVideoButton.get(), true);
      if (RvImpression::Instance) RvImpression::Instance->Get3ExtraKeys();
      Show(nothanksButton.get(), true);
    } else {
      Invoke("NoThanksButton", 0.5f);
    }
  }
  // Half a second is also how long the burst scatters before its coins are steered to the counter.
  Invoke("CoinCollecting", 0.5f);
  if (IsCoinCase(chestCase)) {
    // Paid at the press, in the frame its amount shows: the flight that follows only shows it.
    int amount = Payable(ParseAmount(CoinLabel(chestCase)->text));
    // A label of "+157" credits 150. The store is updated right after, so the spent key's worth is
    // not held on top of the coins paid.
    Credit(amount);
    StoreKeysLeft();
    CoinParticle(chestCase.position(), amount);
  } else {
    StoreKeysLeft();
    if (chargeShopManager::Instance) chargeShopManager::Instance->ChestUnlockItem();
    Show(SpecialItemObj.get(), true);
  }
}

void ChestController::CoinParticle(Vec3 pos, int coinsCount) {
  if (coinno < 0 || coinno >= static_cast<int>(coinParticle.size()) || !coinParticle[coinno]) {
    // More coin cases opened than bursts authored: the coins are paid, only their flight is missing.
    Log::Warning(Str(object().Path(), ": no coin burst ", coinno, " left for ", coinsCount, " coins"));
    ShowCredited();
    ++coinno;
    return;
  }
  // Each burst is used once. 150 coins fly as 15 particles.
  ParticleControlScript& burst = *coinParticle[coinno++];
  // One flying coin per ten, at most a burst's worth: a huge authored amount flies as a full burst.
  burst.coinsCount = std::min(coinsCount / 10, ParticleControlScript::kMaxChestCoins);
  burst.PlayControlledParticles(pos, targetCoinsPosition.get(), false, false, false);
}

void ChestController::CoinCollecting() {
  if (SoundManager::instance) SoundManager::instance->PlaySound(SoundManager::instance->coinAdd);
}

void ChestController::OnExtracKeysVideoButtonPress() {
  if (!admanager::Instance) return;
  Ref<ChestController> self(this);
  admanager::Instance->OnRewardButtonClicked("Get 3 ExtraKeys", [self](bool ok) {
    if (ChestController* chest = self.get()) chest->ExtraKeysSuccess(ok);
  });
}

void ChestController::ExtraKeysSuccess(bool isSuccess) {
  if (!isSuccess) return;
  // The count is reset first and StoreKeysLeft runs last, so the stored worth covers three fresh
  // keys at the newly dealt amounts.
  chestOpenCount = 0;
  for (int k = 0; k < keyContainer->childCount(); ++k)
    if (Transform* key = keyContainer->GetChild(k)->GetChild(0)) key->object().SetActive(true);
  Show(extrakeysVideoButton.get(), false);
  Show(nothanksButton.get(), false);
  Show(keysOverPanel.get(), false);
  ItemsRandom();
  StoreKeysLeft();
}

// Reached from the button and, after the ninth case, from the delayed call in OpenCase.
void ChestController::NoThanksButton() {
  FinishChest();
  Show(leaderboardPanel.get(), true);
  Show(winPanel.get(), true);
  object().SetActive(false);
}

AMPERE_COMPONENT(ChestController);

}  // namespace ampere::game
