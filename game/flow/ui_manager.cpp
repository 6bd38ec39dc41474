/*
 * Carries a level from loading the stored progress to opening the next scene. Awake and Start read
 * coins, keys and level number from Prefs; win, Bonuswin and fail then compete for one outcome
 * through TakeOutcome, and the winner's method runs after a delay by name. WinEvent reports the
 * mission and has SaveLevel write the next position, which OnNextbuttonPress reads back, so the
 * save has to come before the scene change. Coins and the key count live in members during play,
 * and the flags callWin, callFail, isFail, winEvent and failEvent keep late or repeated calls from
 * undoing what was decided.
 */
#include "game/flow/ui_manager.h"

#include <algorithm>

#include "game/flow/coin_burst.h"
#include "game/flow/coin_sum.h"
#include "game/flow/level_position.h"
#include "game/flow/level_scenes.h"
#include "game/flow/levelprogress.h"
#include "game/flow/plugin_script.h"
#include "game/flow/random_level_generator.h"
#include "game/flow/shown_coins.h"
#include "game/flow/unfinished_chest.h"
#include "game/publisher/admanager.h"
#include "game/publisher/rv_impression.h"
#include "game/publisher/zelk_manager.h"
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace ampere::game {

// Awake fills this with the first controller that finds it empty; a later one leaves it alone.
Ref<UIManager> UIManager::instance;

namespace {
constexpr int kWinCoins = 500;
// Also the full row that makes WinMethod open the chest, and the upper limit LoadKeys puts on the
// stored count.
constexpr int kMaxKeys = 3;

// Accepts an unset reference, so a scene that lacks a panel skips that step and the rest of the
// win or fail still runs.
void SetActive(const Ref<Object>& o, bool active) {
  if (o) o->SetActive(active);
}

// Calls `operation` on the first behaviour under `root` (inactive ones too) that has it.
bool CallUnder(const Ref<Object>& root, std::string_view operation) {
  if (!root) return false;
  // The search stops at the first behaviour that has the operation, so a second one under the same
  // root is not called.
  for (Behaviour* b : root->GetComponentsInChildren<Behaviour>(true))
    if (b->type().FindOperation(operation)) return b->CallOperation(operation);
  return false;
}

// The filled-key image of key slot `index`, or null when the row has no such slot.
Object* FilledKey(const Ref<Object>& keyContainer, int index) {
  // The row may have fewer slots than kMaxKeys, so callers can pass an index without checking it
  // and must expect null.
  if (!keyContainer || index < 0 || index >= keyContainer->transform().childCount()) return nullptr;
  Transform& slot = *keyContainer->transform().GetChild(index);
  return slot.childCount() > 0 ? &slot.GetChild(0)->object() : nullptr;
}
}  // namespace

// Leaves out the running state: the outcome and event flags, the coin total, the key count and the
// values read from Prefs. Those start from the header's defaults and are filled by Awake, Start
// and play.
void UIManager::Visit(Fields& f) {
  f("help", help)("headerPanel", headerPanel)("levelCompletePanel", levelCompletePanel)("levelFailPanel",
                                                                                        levelFailPanel);
  f("levelShowPanel", levelShowPanel)("leaderBoardPanel", leaderBoardPanel)("nextButton", nextButton);
  f("LevelNumberText", LevelNumberText)("isPass", isPass)("correctaudio", correctaudio)("wrongaudio",
                                                                                        wrongaudio);
  f("words", words)("winPanelWords", winPanelWords)("startgame", startgame)("l", l)("rlGenerator",
                                                                                    rlGenerator);
  f("CoinText", CoinText)("lP", lP)("pF", pF)("chestPanle", chestPanle)("keyContainer", keyContainer);
  f("movingKey", movingKey)("_2x3xBarMteter", _2x3xBarMteter)("bonusWinPanel", bonusWinPanel);
  f("BonusCoin", BonusCoin)("bonusCollectedText", bonusCollectedText)("bonusButtonText", bonusButtonText);
  f("nearMissAnim", nearMissAnim)("nearMissCoin", nearMissCoin)("coinPos", coinPos)("shieldIcon", shieldIcon);
  f("shiftLevel", shiftLevel)("abAddLevel", abAddLevel)("normalAddLevel", normalAddLevel);
}

// Invoke names WinMethod, BonusWinMethod and FailMethod as strings, which the compiler cannot
// check against this table. Renaming one of them means changing the string in both places.
void UIManager::Describe(TypeBuilder<UIManager>& t) {
  t.Op("LoadCoins", &UIManager::LoadCoins)
      .Op("SaveCoins", &UIManager::SaveCoins)
      .Op("AddCoins", &UIManager::AddCoins)
      .Op("GameStart", &UIManager::GameStart)
      .Op("GamePause", &UIManager::GamePause)
      .Op("AssignWinWords", &UIManager::AssignWinWords)
      .Op("OnRetryButtonPress", &UIManager::OnRetryButtonPress)
      .Op("win", &UIManager::win)
      .Op("Bonuswin", &UIManager::Bonuswin)
      .Op("WinMethod", &UIManager::WinMethod)
      .Op("BonusWinMethod", &UIManager::BonusWinMethod)
      .Op("BonusReward", &UIManager::BonusReward)
      .Op("ShieldReward", &UIManager::ShieldReward)
      .Op("RewardShield", &UIManager::RewardShield)
      .Op("RewardBonusCoin", &UIManager::RewardBonusCoin)
      .Op("fail", &UIManager::fail)
      .Op("RewardCoin", &UIManager::RewardCoin)
      .Op("CallNearMiss", &UIManager::CallNearMiss)
      .Op("SkipReward", &UIManager::SkipReward)
      .Op("RewardSkipLevel", &UIManager::RewardSkipLevel)
      .Op("FailMethod", &UIManager::FailMethod)
      .Op("KeyCollecting", &UIManager::KeyCollecting)
      .Op("LoadKeys", &UIManager::LoadKeys)
      .Op("ClearKeys", &UIManager::ClearKeys)
      .Op("OnUIButtonClick", &UIManager::OnUIButtonClick)
      .Op("StartEvent", &UIManager::StartEvent)
      .Op("WinEvent", &UIManager::WinEvent)
      .Op("FailEvent", &UIManager::FailEvent)
      .Op("SetEventValue", &UIManager::SetEventValue)
      .Op("GetPrefs", &UIManager::GetPrefs)
      .Op("SaveLevel", &UIManager::SaveLevel)
      .Op("RandomLevel", &UIManager::RandomLevel)
      .Op("OnNextbuttonPress", &UIManager::OnNextbuttonPress)
      .Op("RetryLevel", &UIManager::RetryLevel);
}

// ---- lifecycle ----

void UIManager::Awake() {
  if (!instance) instance = this;
  GetPrefs();
  // Has to come before Start, where PayUnfinishedChest adds to totalCoins: added to a total still
  // at 0, the payment would overwrite the stored coins.
  LoadCoins();
}

void UIManager::Start() {
  if (LevelNumberText) {
    int shown = LevelPosition{LevelNumber, LevelPosition::Stored().buildIndex}.ShownOn(
        SceneManager::activeSceneBuildIndex());
    LevelNumberText->text = "LEVEL " + std::to_string(shown);
  }
  // Sent before play can change "missiontype", so the start is reported as "Retry" exactly when
  // the last stored outcome was a fail.
  if (pluginScript::Instance) StartEvent();
  Application::SetTargetFrameRate(60);
  AssignWinWords();
  if (LevelNumber == 4 && ZelkManager::Instance) ZelkManager::Instance->ShowRateUsPopup();
  LoadKeys();
  PayUnfinishedChest(*this);
  Screen::SetSleepTimeout(Screen::NeverSleep);
  if (shieldIcon && shieldIcon->activeInHierarchy() && RvImpression::Instance)
    RvImpression::Instance->ShieldReward();
}

void UIManager::Update() {
  FlushShownCoins();
  Input& input = Input::Current();
  // The help goes away on a press only once startgame is set; a press before that leaves it
  // showing.
  if (input.GetMouseButtonDown(0) && help && help->activeSelf() && help->activeInHierarchy() && startgame)
    help->SetActive(false);
  if (input.GetKeyDown("s")) {
    // WinEvent stores the next position first, because OnNextbuttonPress picks its scene from the
    // store.
    if (pluginScript::Instance) WinEvent();
    OnNextbuttonPress();
  }
}

// ---- coins ----

void UIManager::ShowCoins() {
  if (CoinText) CoinText->text = std::to_string(totalCoins);
  ShowCoinTotal(totalCoins);
}

void UIManager::LoadCoins() {
  totalCoins = Prefs::GetInt("coins", 0);
  if (totalCoins < 0) {
    // No payment makes coins negative: a stored debt is a damaged or edited store.
    Log::Warning(Str("store: \"coins\" = ", totalCoins, " is negative; starting from 0"));
    totalCoins = 0;
    Prefs::SetInt("coins", 0);
  }
  ShowCoins();
}

void UIManager::SaveCoins(int minusCoin) {
  // Widened before the minus sign is applied, since the negative of the lowest int does not fit in
  // an int. An argument of 0 changes nothing and serves to store and show a total altered
  // beforehand.
  totalCoins = CoinSum(totalCoins, -static_cast<long long>(minusCoin));
  Prefs::SetInt("coins", totalCoins);
  ShowCoins();
}

void UIManager::AddCoins(int addValue) {
  totalCoins = CoinSum(totalCoins, addValue);
  Prefs::SetInt("coins", totalCoins);
  ShowCoins();
}

void UIManager::RewardCoin() {
  // The sum is made here, and SaveCoins(0) then only writes and shows it.
  totalCoins = CoinSum(totalCoins, kWinCoins);
  SaveCoins(0);
}

// ---- play ----

void UIManager::GameStart() { startgame = true; }
void UIManager::GamePause() { startgame = false; }

void UIManager::AssignWinWords() {
  // An empty list would leave no valid index to draw, so the panel keeps the text it has.
  if (words.empty() || !winPanelWords) return;
  // The size is passed as the upper bound, so this relies on Range leaving that bound out.
  winPanelWords->text = words[Random::Range(0, static_cast<int>(words.size()))];
}

void UIManager::OnRetryButtonPress() {
  if (admanager::Instance)
    admanager::Instance->ShowInterstitialAds("LevelFailed", true);
  else
    RetryLevel();  // no advert object: nothing would ever reload the level
}

// Each request looks at the opposite flag and then sets its own. For example, win(2.5) sets
// callWin at once; a fail(0.5) one second later finds it set, gets false, and FailMethod is never
// scheduled, though its delay would have ended first.
bool UIManager::TakeOutcome(bool win) {
  if (win ? callFail : callWin) {
    Log::Info(win ? "UIManager: the level is already lost; the win is ignored"
                  : "UIManager: the level is already won; the fail is ignored");
    return false;
  }
  (win ? callWin : callFail) = true;
  return true;
}

// The outcome is taken when the win is asked for and not when the delay ends, so nothing that
// happens during the delay can turn it into a fail.
void UIManager::win(float delay) {
  if (TakeOutcome(true)) Invoke("WinMethod", delay);
}
void UIManager::Bonuswin(float delay) {
  if (TakeOutcome(true)) Invoke("BonusWinMethod", delay);
}
void UIManager::fail(float delay) {
  if (TakeOutcome(false)) Invoke("FailMethod", delay);
}

// Everything the win earns is stored in this frame's commit, so a kill keeps all of it or none:
// the keys (held by the chest while it is open), the coins, the level and the meter's step.
void UIManager::WinMethod() {
  if (isFail) return;  // the first outcome stands
  // Until here the keys picked up in this level exist only in the member; a level that ends in a
  // fail does not store them.
  Prefs::SetInt("Keys", collectedKeysCount);
  // With 3 keys the chest takes the place of the completion panels; with 0 to 2 the panels show
  // and the keys carry over to the next level.
  if (collectedKeysCount == kMaxKeys) {
    ClearKeys();
    // Works while the chest panel is still inactive, because CallUnder searches inactive children
    // too.
    CallUnder(chestPanle, "HoldKeys");
    SetActive(chestPanle, true);
  } else {
    SetActive(levelCompletePanel, true);
    SetActive(leaderBoardPanel, true);
  }
  SetActive(keyContainer, false);
  SetActive(levelShowPanel, false);
  // Called on the chest path as well, where the completion panel has not been shown yet.
  CallUnder(levelCompletePanel, "RecordWin");
  totalCoins = CoinSum(totalCoins, kWinCoins);
  SaveCoins(0);
  if (pluginScript::Instance) WinEvent();
}

// Pays nothing itself: BonusCoin is only displayed here, and RewardBonusCoin adds it once the
// video has succeeded.
void UIManager::BonusWinMethod() {
  if (isFail) return;
  SetActive(keyContainer, false);
  SetActive(levelShowPanel, false);
  SetActive(bonusWinPanel, true);
  if (bonusButtonText) bonusButtonText->text = "FREE " + std::to_string(BonusCoin);
  if (bonusCollectedText) bonusCollectedText->text = std::to_string(BonusCoin);
  if (pluginScript::Instance) WinEvent();
  if (RvImpression::Instance) RvImpression::Instance->BonusRewardCoins();
  if (admanager::Instance) admanager::Instance->ShowInterstitialAds("LevelComplete", false);
}

void UIManager::FailMethod() {
  // The winEvent test covers a level already reported as won, which must not show the fail panel
  // afterwards. Setting isFail then makes WinMethod and BonusWinMethod return at once.
  if (isFail || winEvent) return;
  isFail = true;
  SetActive(levelFailPanel, true);
  SetActive(headerPanel, false);
  SetActive(keyContainer, false);
  if (pluginScript::Instance) FailEvent();
  if (RvImpression::Instance) RvImpression::Instance->SkipLevelRv();
}

// ---- rewarded videos ----

namespace {
// Asks for a video; the result reaches `reward` only while this controller lives.
void OfferVideo(UIManager& ui, const std::string& location, void (UIManager::*reward)(bool)) {
  // Without an advert object no video can be offered, so the reward method is not called at all,
  // not even with false.
  if (!admanager::Instance) return;
  admanager::Instance->OnRewardButtonClicked(location, [self = Ref<UIManager>(&ui), reward](bool success) {
    if (self) (self.get()->*reward)(success);
  });
}
}  // namespace

void UIManager::BonusReward() { OfferVideo(*this, "Bonus RewardCoins", &UIManager::RewardBonusCoin); }
void UIManager::ShieldReward() { OfferVideo(*this, "ShieldReward", &UIManager::RewardShield); }
void UIManager::SkipReward() { OfferVideo(*this, "Skip Level", &UIManager::RewardSkipLevel); }

void UIManager::RewardShield(bool isSucess) {
  if (!isSucess) return;
  // The phone's shield is switched on by the phone itself once it is in the game.
  if (Object* player = World::current() ? World::current()->FindWithTag("Player") : nullptr)
    for (auto& c : player->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->type().FindOperation("ActiveShield"))
        b->CallOperation("ActiveShield");
  SetActive(shieldIcon, false);
}

void UIManager::RewardBonusCoin(bool isSucess) {
  if (!isSucess) return;
  // The coins are stored before the scene is replaced, and the next level's LoadCoins reads them
  // back.
  AddCoins(BonusCoin);
  OnNextbuttonPress();
}

void UIManager::RewardSkipLevel(bool isSuccess) {
  if (!isSuccess) return;
  // Works after a fail, since WinEvent checks only winEvent. Its SaveLevel also puts "missiontype"
  // back to 0, so the next level starts as "New".
  if (pluginScript::Instance) WinEvent();
  OnNextbuttonPress();
}

// ---- near miss and keys ----

void UIManager::CallNearMiss() {
  if (callFail) return;
  if (nearMissAnim) {
    nearMissAnim->object().SetActive(true);
    nearMissAnim->SetTrigger("play");
  }
  // The list is filled per scene and may hold fewer than three entries or empty ones; such a turn
  // plays no coins.
  if (nearMissno >= 0 && nearMissno < static_cast<int>(nearMissCoin.size()) && nearMissCoin[nearMissno]) {
    for (auto& c : nearMissCoin[nearMissno]->components())
      if (auto* burst = dynamic_cast<CoinBurst*>(c.get())) {
        // The burst starts from the middle of the screen: a 1080 by 1920 screen gives (540, 960).
        Vec3 start(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0);
        burst->PlayControlledParticles(start, coinPos.get(), false, false, false);
        break;
      }
  }
  // Runs 0, 1, 2 and back to 0, whatever the length of nearMissCoin.
  nearMissno = nearMissno < 2 ? nearMissno + 1 : 0;
}

void UIManager::KeyCollecting() {
  int index = collectedKeysCount;
  // With 3 keys held the row is full, and another pickup changes nothing and makes no sound.
  if (index > kMaxKeys - 1) return;
  Object* slot = FilledKey(keyContainer, index);
  if (movingKey && slot) {
    movingKey->SetActive(true);
    Ref<Object> key = movingKey;
    Ref<Object> target(slot);
    // The flight takes 0.7 seconds and either object may be gone by its end, so both are held as
    // references and tested on arrival. The moving key is then hidden and put back for its next
    // flight.
    tween::Move(movingKey->transform(), slot->transform().position(), 0.7f).OnComplete([key, target] {
      if (key) {
        key->SetActive(false);
        key->transform().SetPosition({0, -389, 0});
      }
      if (target) target->SetActive(true);
    });
  } else if (slot) {
    slot->SetActive(true);
  }
  // Counted at once and not on arrival, so a second key picked up during the flight goes to the
  // next slot.
  collectedKeysCount += 1;
  if (SoundManager::instance && SoundManager::instance->AS)
    SoundManager::instance->PlaySound(SoundManager::instance->coinUp);
}

void UIManager::LoadKeys() {
  // A stored 7 becomes 3 and a stored -1 becomes 0, which keeps the count within the row.
  collectedKeysCount = std::clamp(Prefs::GetInt("Keys", 0), 0, kMaxKeys);
  for (int i = 0; i < collectedKeysCount; ++i)
    if (Object* key = FilledKey(keyContainer, i)) key->SetActive(true);
}

void UIManager::ClearKeys() {
  // Goes through all the slots the row has, while the count and the stored value are reset even
  // when there is no row.
  int slots = keyContainer ? keyContainer->transform().childCount() : 0;
  for (int i = 0; i < slots; ++i)
    if (Object* key = FilledKey(keyContainer, i)) key->SetActive(false);
  collectedKeysCount = 0;
  Prefs::SetInt("Keys", 0);
}

void UIManager::OnUIButtonClick() {
  if (VibrationManager::instance && VibrationManager::instance->canVibrate)
    VibrationManager::instance->Vibrate(30);
}

// ---- mission events ----

void UIManager::StartEvent() {
  if (pluginScript::Instance) pluginScript::Instance->MissionStarted(LevelNumber, GetEventValue());
}

void UIManager::WinEvent() {
  // Several paths can report the same win; the flag keeps the level from being completed and saved
  // twice.
  if (winEvent) return;
  winEvent = true;
  if (pluginScript::Instance) pluginScript::Instance->MissionCompleted(LevelNumber, GetEventValue());
  SaveLevel();
}

void UIManager::FailEvent() {
  if (failEvent) return;
  failEvent = true;
  if (pluginScript::Instance) pluginScript::Instance->MissionFailed(LevelNumber, GetEventValue());
  // Set after the report, so a first failed try is sent as "New" and the tries that follow as
  // "Retry".
  SetEventValue(1);
}

std::string UIManager::GetEventValue() {
  missiontype = Prefs::GetInt("missiontype", 0);
  return missiontype != 0 ? "Retry" : "New";
}

void UIManager::SetEventValue(int no) { Prefs::SetInt("missiontype", no); }

// ---- progression ----

void UIManager::GetPrefs() {
  randomLevelNo = Prefs::GetInt("randomLevel", 1);
  // Read once per scene, so LevelNumber stays the level being played even after SaveLevel has
  // stored the next one.
  LevelNumber = LevelPosition::Stored().levelNumber;
}

void UIManager::SaveLevel() {
  LevelPosition at{LevelNumber, LevelPosition::Stored().buildIndex};
  if (at.randomPhase()) {
    // The generator gets the current number before RandomLevel moves it on. Without a generator,
    // -1 makes OnNextbuttonPress fall back to a random level scene.
    l = rlGenerator ? rlGenerator->RandomLevel(randomLevelNo) : -1;
    RandomLevel();
  }
  at.Completed(SceneManager::activeSceneBuildIndex(), Step()).Store();
  if (lP) lP->OnNextButton();
  SetEventValue(0);
}

void UIManager::RandomLevel() {
  // Cycles through 1 to 12: 11 gives 12, and 12 gives 1.
  randomLevelNo = randomLevelNo < 12 ? randomLevelNo + 1 : 1;
  Prefs::SetInt("randomLevel", randomLevelNo);
}

void UIManager::OnNextbuttonPress() {
  // Outside the random phase the next scene is counted from the active one: index 7 with a step of
  // 1 gives 8.
  int target = LevelPosition::Stored().randomPhase() ? l : SceneManager::activeSceneBuildIndex() + Step();
  if (!IsLevelScene(target)) {
    // Past the list, a random list's bad entry or an unset `l`: go on with a level all the same.
    int pick = RandomLevelScene();
    Log::Warning(Str("UIManager: build index ", target, " is not a level scene; opening ", pick));
    target = pick;
  }
  SceneManager::LoadScene(target);
}

void UIManager::RetryLevel() { SceneManager::LoadScene(SceneManager::activeSceneBuildIndex()); }

AMPERE_COMPONENT(UIManager);

}  // namespace ampere::game
