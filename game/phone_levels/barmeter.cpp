#include "game/phone_levels/barmeter.h"

#include <sstream>

#include "game/flow/ui_manager.h"

namespace ampere::game {

void barmeter::Visit(Fields& f) {
  f("barMeter", barMeter)("barAnim", barAnim)("startTime", startTime)("minPassVal", minPassVal);
  f("maxPassVal", maxPassVal)("anchorPos", anchorPos)("audio", audio)("timeraudio", timeraudio);
  f("charAnim", charAnim)("isSpline", isSpline)("sF", sF)("isAnim", isAnim);
  f("waitsForTheMeter", waitsForTheMeter);
}

void barmeter::Describe(TypeBuilder<barmeter>& t) {
  t.Op("StartBar", &barmeter::StartBar).Op("StopBar", &barmeter::StopBar);
}

void barmeter::Update() {
  UIManager* ui = UIManager::instance.get();
  if (!ui || !ui->startgame || !Input::Current().GetMouseButtonDown(0)) return;
  if (!levelstarted) {
    levelstarted = true;
    Invoke("StartBar", startTime);
    if (isSpline) {
      if (sF) sF->SetEnabled(true);
    } else if (charAnim) {
      charAnim->SetEnabled(true);
    }
    if (isAnim && charAnim) charAnim->SetEnabled(true);
    return;
  }
  // A tap before the meter shows decides on the needle's resting place, unless this bar waits
  // for the meter (a first level: a tap too soon changes nothing).
  if (waitsForTheMeter && !MeterShown()) return;
  HoldTheThrow(false);
  float y = NeedleY();
  bool pass = minPassVal <= y && y <= maxPassVal;
  ui->isPass = pass;
  if (const Ref<AudioSource>& a = pass ? ui->correctaudio : ui->wrongaudio) a->SetEnabled(true);
  std::ostringstream line;
  line << "AnchorPos is :" << y;
  Log::Info(line.str());
  StopBar();
  if (barMeter && barMeter->transform().childCount() > 0)
    barMeter->transform().GetChild(barMeter->transform().childCount() - 1)->object().SetActive(false);
}

bool barmeter::MeterShown() const { return barMeter && barMeter->activeSelf(); }

float barmeter::NeedleY() const {
  if (!anchorPos) return 0;
  // A hidden meter has never been laid out: its needle's transform still reads the middle of
  // the bar, while the player is shown it resting where the layout puts it (the bottom).
  if (!MeterShown())
    if (auto* rect = anchorPos->object().GetComponent<RectTransform>()) return rect->anchoredPosition().y;
  return anchorPos->localPosition().y;
}

bool barmeter::AcceptsInput() const { return !stopped; }

void barmeter::HoldTheThrow(bool hold) {
  if (!waitsForTheMeter) return;
  if (isSpline) {
    if (sF) sF->SetEnabled(!hold);
  } else if (charAnim) {
    charAnim->SetEnabled(!hold);
  }
}

void barmeter::StartBar() {
  if (barMeter) barMeter->SetActive(true);
  HoldTheThrow(true);
  Time::SetTimeScale(0.1f);
  if (audio) audio->SetEnabled(true);
  if (timeraudio) timeraudio->SetEnabled(true);
}

void barmeter::StopBar() {
  // A stop before the meter has shown also calls off its pending start, which would otherwise
  // leave the game in slow motion with no meter to stop.
  CancelInvoke("StartBar");
  stopped = true;
  if (timeraudio) timeraudio->SetEnabled(false);
  Time::SetTimeScale(1);
  if (barAnim) barAnim->SetEnabled(false);
  ampere::Destroy(&object(), 0.5f);
}

AMPERE_COMPONENT(barmeter);

}  // namespace ampere::game
