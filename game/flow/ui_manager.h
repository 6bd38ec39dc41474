#pragma once
// The level controller on every level scene's canvas: the HUD, the end of the level (win,
// bonus win, fail), coins and keys, the level's rewarded videos, the mission events, and which
// scene comes next.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class randomLevelGenerator;
class levelprogress;

class UIManager : public Behaviour {
 public:
  static Ref<UIManager> instance;

  Ref<Object> help;
  Ref<Object> headerPanel;
  Ref<Object> levelCompletePanel;
  Ref<Object> levelFailPanel;
  Ref<Object> levelShowPanel;
  Ref<Object> leaderBoardPanel;
  Ref<Object> nextButton;
  Ref<Text> LevelNumberText;
  bool isPass = false;
  Ref<AudioSource> correctaudio, wrongaudio;
  std::vector<std::string> words;
  Ref<Text> winPanelWords;
  bool startgame = false;
  int missiontype = 0;
  int LevelNumber = 1;
  int randomLevelNo = 1;
  Ref<randomLevelGenerator> rlGenerator;
  int l = 0;
  bool isFail = false;
  bool callFail = false;
  // A win is pending or done. The first outcome stands: a fail asked for after a win is
  // ignored, and so is a win asked for after a fail (the skip-level video is not a win request).
  bool callWin = false;
  bool failEvent = false;
  bool winEvent = false;
  int totalCoins = 0;
  Ref<Text> CoinText;
  Ref<levelprogress> lP;
  Ref<Object> pF;
  Ref<Object> chestPanle;
  Ref<Object> keyContainer;  // one child slot per key; a slot's first child is the filled key
  Ref<Object> movingKey;
  int collectedKeysCount = 0;
  Ref<Object> _2x3xBarMteter;
  Ref<Object> bonusWinPanel;
  int BonusCoin = 0;
  Ref<Text> bonusCollectedText;
  Ref<Text> bonusButtonText;
  Ref<Animator> nearMissAnim;
  std::vector<Ref<Object>> nearMissCoin;  // objects with a CoinBurst
  Ref<Object> coinPos;
  int nearMissno = 0;
  Ref<Object> shieldIcon;
  bool shiftLevel = false;
  int abAddLevel = 1;
  int normalAddLevel = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<UIManager>& t);

  void LoadCoins();
  void SaveCoins(int minusCoin);
  void AddCoins(int addValue);
  void GameStart();
  void GamePause();
  void AssignWinWords();
  void OnRetryButtonPress();
  void win(float delay);
  void Bonuswin(float delay);
  void WinMethod();
  void BonusWinMethod();
  void BonusReward();
  void ShieldReward();
  void RewardShield(bool isSucess);
  void RewardBonusCoin(bool isSucess);
  void fail(float delay);
  void RewardCoin();
  void CallNearMiss();
  void SkipReward();
  void RewardSkipLevel(bool isSuccess);
  void FailMethod();
  void KeyCollecting();
  void LoadKeys();
  void ClearKeys();
  void OnUIButtonClick();
  void StartEvent();
  void WinEvent();
  void FailEvent();
  std::string GetEventValue();
  void SetEventValue(int no);

  // Progression.
  void GetPrefs();
  void SaveLevel();
  void RandomLevel();
  void OnNextbuttonPress();
  void RetryLevel();

 private:
  int Step() const { return shiftLevel ? abAddLevel : normalAddLevel; }
  void ShowCoins();
  void KeyArrived(Ref<Object> slot);
  // Takes the level's outcome unless the other one was taken first.
  bool TakeOutcome(bool win);
};

}  // namespace ampere::game
