#pragma once
// The phone unlock meter on the win screen: each win fills a phone picture a step further
// towards a star phone skin; a full meter earns the skin and turns into the unlock face, where
// a video unlocks and wears it. Otherwise the meter hands over to the coin multiplier bar.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class phoneShopManager;
class shopObj;
class UIManager;

class phoneFill : public Behaviour {
 public:
  static constexpr float kStep = 1.45f;
  static constexpr float kFull = 10;
  static constexpr float kTweenSeconds = 0.75f;

  Ref<Image> phoneFiller;
  Ref<Slider> phoneslider;
  float val = 0;
  Ref<Object> NextButton;
  Ref<Object> unlockPanel;
  Ref<Object> fillPanel;
  Ref<Text> PercentText;
  int unlockedNo = 0;
  Ref<phoneShopManager> ps;
  std::vector<AssetRef<Texture>> UnlockedIcons;
  Ref<Image> UnlockImg;
  Ref<Image> BorderImage;
  Ref<UIManager> UI;
  Ref<shopObj> sO;
  bool isDone = false;
  int isSelected = 0;
  std::vector<AssetRef<Texture>> whitePhones;
  Ref<Image> BgPhoneSprite;
  Ref<Image> unlockedPhoneSprite;

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<phoneFill>& t);

  // Stores this win's step (and, when it fills the meter, the phone it earns) in the win's own
  // frame; the meter shows it when its screen opens. Once per win; Start records it if the win
  // did not.
  void RecordWin();
  void AddValue();
  void SelectPhone();
  void Complete();
  void ClaimItem();
  void RewardCase(bool isSuccess);
  void SetUnlockIcon(int iconNo);

  // The meter's stored value, read safely: a damaged store starts the meter empty.
  static float StoredFill();

 private:
  float from_ = 0, to_ = 0;
  bool recorded_ = false;
  bool nothingToEarn_ = false;
  void ChooseTarget();
  bool NothingToEarn() const;
  bool IsLockedStar(int index) const;
};

}  // namespace ampere::game
