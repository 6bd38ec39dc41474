/*
 * Moves a stored progress value one step on for a win, then animates the change and offers either
 * a star phone skin for a video or the multiplier bar. RecordWin does the saving and fixes
 * `from_`, `to_` and the target index; Start calls it too, AddValue then animates between the two
 * values, and Complete picks the face to show. ClaimItem asks for the video, and RewardCase buys
 * the item through the shop. The animation writes nothing to the store, so cutting it short loses
 * no progress.
 */
#include "game/rewards/phone_fill.h"

#include <algorithm>
#include <cmath>

#include "game/common/show.h"
#include "game/flow/ui_manager.h"
#include "game/publisher/admanager.h"
#include "game/publisher/rv_impression.h"
#include "game/rewards/phone_shop_manager.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/shop_obj.h"
#include "game/rewards/skin_shop.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
Object* MultiplierBar() { return UIManager::instance ? UIManager::instance->_2x3xBarMteter.get() : nullptr; }

// Shows picture `index` of `pictures` on `image`; a picture list shorter than the star items
// is reported rather than read past its end.
void ShowPicture(Image* image, const std::vector<AssetRef<Texture>>& pictures, int index, const char* list,
                 const std::string& where) {
  if (!image) return;
  if (index < 0 || index >= static_cast<int>(pictures.size())) {
    Log::Warning(Str(where, ": no picture ", index, " in \"", list, "\" (it has ", pictures.size(), ")"));
    return;
  }
  image->SetSprite(pictures[index].asset);
}
}  // namespace

void phoneFill::Visit(Fields& f) {
  f("phoneFiller", phoneFiller)("phoneslider", phoneslider)("NextButton", NextButton)("unlockPanel",
                                                                                      unlockPanel);
  f("fillPanel", fillPanel)("PercentText", PercentText)("ps", ps)("UnlockedIcons", UnlockedIcons);
  f("UnlockImg", UnlockImg)("BorderImage", BorderImage)("sO", sO)("whitePhones", whitePhones);
  f("BgPhoneSprite", BgPhoneSprite)("unlockedPhoneSprite", unlockedPhoneSprite);
}

void phoneFill::Describe(TypeBuilder<phoneFill>& t) {
  t.Op("ClaimItem", &phoneFill::ClaimItem)
      .Op("Complete", &phoneFill::Complete)
      .Op("RecordWin", &phoneFill::RecordWin);
}

// Negative, infinite and NaN values become 0. There is no upper cap: a stored value of 10 or more
// simply fills the meter on the next win.
float phoneFill::StoredFill() {
  float stored = Prefs::GetFloat("fillVal", 0);
  if (!std::isfinite(stored) || stored < 0) {
    Log::Warning(Str("phoneFill: stored \"fillVal\" = ", stored, " is out of range; starting empty"));
    return 0;
  }
  return stored;
}

void phoneFill::RecordWin() {
  if (recorded_) return;
  recorded_ = true;
  // This can run before Start, so a missing shop reference is filled from the singleton before
  // NothingToEarn and ChooseTarget need it.
  if (!ps) ps = phoneShopManager::Instance.get();
  from_ = StoredFill();
  nothingToEarn_ = NothingToEarn();
  if (nothingToEarn_) {
    // Equal ends mean no progress for this win. The store is set to one step, 1.45, whatever it
    // held before.
    to_ = from_;
    Prefs::SetFloat("fillVal", kStep);
    return;
  }
  // The target must be known before the full check, because FillStarList below is given
  // `unlockedNo`.
  ChooseTarget();
  to_ = from_ + kStep;
  // From an empty store six wins reach 8.7 and the seventh reaches 10.15, which counts as full.
  // The 0.15 over is dropped, as the store restarts at 0.
  if (to_ >= kFull) {
    if (ps) ps->FillStarList(unlockedNo);
    // Clearing the selection makes the next win choose a new target. `unlockedNo` keeps its value
    // in memory, since Complete and ClaimItem still need it for this skin.
    Prefs::SetInt("isphoneselected", 0);
    Prefs::SetFloat("fillVal", 0);
  } else {
    Prefs::SetFloat("fillVal", to_);
  }
}

void phoneFill::Start() {
  UI = UIManager::instance.get();
  // Does nothing if the win has recorded itself already; `from_` and `to_` are valid after it
  // either way.
  RecordWin();
  val = from_;
  AddValue();
  SelectPhone();
}

void phoneFill::Update() {
  if (!PercentText || !phoneslider) return;
  // The cast drops the fraction before the multiplication, so the text moves in tens: a slider at
  // 8.7 reads 80%.
  PercentText->text = std::to_string(static_cast<int>(phoneslider->value()) * 10) + "% UNLOCKED";
}

bool phoneFill::NothingToEarn() const { return !ps || ps->phoneStarLockedItems.empty(); }

bool phoneFill::IsLockedStar(int index) const {
  if (!ps) return false;
  auto& locked = ps->phoneStarLockedItems;
  return std::find(locked.begin(), locked.end(), index) != locked.end();
}

// Shows the fill from before this win to after it; the store holds the result already.
void phoneFill::AddValue() {
  if (phoneslider) phoneslider->SetValue(val);
  if (!nothingToEarn_) {
    // `val` takes the final value at once, ahead of the slider, because Complete tests `val` and
    // not what the slider shows.
    val = to_;
    if (phoneslider) tween::Value(*phoneslider, val, kTweenSeconds).OnComplete(*this, &phoneFill::Complete);
    // The picture's fill runs from 0 to 1, so 2.9 of 10 becomes 0.29.
    if (phoneFiller) tween::FillAmount(*phoneFiller, val / kFull, kTweenSeconds);
    if (!phoneslider) Invoke("Complete", kTweenSeconds);  // nothing to tween: finish all the same
  } else {
    Show(MultiplierBar(), true);
    object().SetActive(false);
  }
}

// Keeps the stored target from win to win until the meter fills, so progress stays tied to one
// skin. It uses `ps` unchecked: call it only after NothingToEarn has returned false.
void phoneFill::ChooseTarget() {
  isSelected = StoredInt("isphoneselected", 0);
  if (isSelected != 0) {
    unlockedNo = StoredInt("GotStarPhoneValue", 0);
    // A target that is no locked star item (earned meanwhile, or a damaged store) is chosen anew.
    if (!IsLockedStar(unlockedNo)) {
      Log::Warning(Str("phoneFill: stored \"GotStarPhoneValue\" = ", unlockedNo,
                       " is no star phone left to earn; choosing another"));
      isSelected = 0;
    }
  }
  // A second test rather than an else, because the check above may have just rejected the stored
  // target.
  if (isSelected == 0) {
    isSelected = 1;
    Prefs::SetInt("isphoneselected", 1);
    unlockedNo = ps->GetStarPhoneValue();
    Prefs::SetInt("GotStarPhoneValue", unlockedNo);
  }
}

void phoneFill::SelectPhone() {
  // No target was chosen in this case, so `unlockedNo` names no skin to picture.
  if (nothingToEarn_) return;
  std::string where = object().Path();
  ShowPicture(BgPhoneSprite.get(), UnlockedIcons, unlockedNo, "UnlockedIcons", where);
  ShowPicture(unlockedPhoneSprite.get(), UnlockedIcons, unlockedNo, "UnlockedIcons", where);
  ShowPicture(BorderImage.get(), whitePhones, unlockedNo, "whitePhones", where);
}

void phoneFill::Complete() {
  // Keeps the unlock face and its impression to one showing, since this is also a named operation
  // that can be called from outside the tween.
  if (isDone) return;
  isDone = true;
  if (val >= kFull) {
    val = 0;
    SetUnlockIcon(unlockedNo);
    if (sO) {
      sO->object().SetActive(true);
      sO->UnlockShow(unlockedNo);
    }
    Show(fillPanel.get(), false);
    Show(unlockPanel.get(), true);
    Show(MultiplierBar(), false);
    if (RvImpression::Instance) RvImpression::Instance->PhoneCaseUnlockRv(unlockedNo);
  } else {
    Show(MultiplierBar(), true);
  }
}

void phoneFill::ClaimItem() {
  if (!admanager::Instance) return;
  // The answer may come after this meter is gone, so the callback goes through a Ref and checks it
  // instead of capturing `this`.
  Ref<phoneFill> self(this);
  admanager::Instance->OnRewardButtonClicked("PhoneCase_" + std::to_string(unlockedNo) + "_Unlock",
                                             [self](bool ok) {
                                               if (phoneFill* m = self.get()) m->RewardCase(ok);
                                             });
}

void phoneFill::RewardCase(bool isSuccess) {
  if (!isSuccess) return;
  Log::Info(Str("Saved No is : ", unlockedNo));
  // BuyItem does not write the chosen star index, so it is stored here first. The screen moves on
  // below even if the shop or the item is not found.
  Prefs::SetInt("starphoneunlocked", unlockedNo);
  if (ps)
    if (StarShopItem* item = ps->StarItem(unlockedNo)) item->BuyItem();
  if (UIManager::instance) UIManager::instance->OnNextbuttonPress();
}

void phoneFill::SetUnlockIcon(int iconNo) {
  ShowPicture(UnlockImg.get(), UnlockedIcons, iconNo, "UnlockedIcons", object().Path());
}

AMPERE_COMPONENT(phoneFill);

}  // namespace ampere::game
