#include "game/phone_levels/slidetutorial.h"

#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/required_refs.h"
#include "game/phone_levels/slide_control.h"
#include "game/phone_levels/slide_phone_control.h"
#include "platform/tween.h"

namespace ampere::game {

void slidetutorial::Visit(Fields& f) {
  f("tutorialPanel", tutorialPanel)("sP", sP)("sC", sC)("correntNo", correntNo)("justTurn", justTurn);
  RequireRef(f, "sC", sC);
  RequireField(f, "sP", [this] { return !justTurn && !sP; });
}

float slidetutorial::TrackAngle() const {
  if (!sC) return 0;
  float a = sC->transform().eulerAngles().x;
  return a > 180 ? 360 - a : a;
}

void slidetutorial::Update() {
  if (end) return;
  UIManager* ui = UIManager::instance.get();
  Input& input = Input::Current();
  if (justTurn) {
    if (ui && (ui->failEvent || ui->winEvent)) {
      if (tutorialPanel) tutorialPanel->SetActive(false);
      end = true;
      return;
    }
    if (input.GetMouseButtonDown(0) && tutorialPanel) tutorialPanel->SetActive(true);
    return;
  }
  if (!sC || !sC->parent || !sP) return;
  // The first press of a level hides the level's help; the waiting phone's hint is that same
  // panel, and a player who has not turned far enough yet still needs it.
  if (sP->jumpDone && !correntNo.empty() && tutorialPanel && !tutorialPanel->activeSelf())
    tutorialPanel->SetActive(true);
  Transform* turned = sC->parent->GetChild(1);
  if (!start && ui && ui->startgame && input.GetMouseButtonDown(0)) {
    start = true;
    if (turned) turned->SetParent(nullptr);
  }
  if (!input.GetMouseButton(0) || !sP->jumpDone) return;
  float a = TrackAngle();
  Log::Info(std::to_string(a));
  if (correntNo.empty()) {
    sP->isTutorial = false;
    sP->jumpDone = false;
    if (tutorialPanel) tutorialPanel->SetActive(false);
    sP->TriggerJump();
  } else if (std::abs(a - correntNo.front()) < kTolerance) {
    if (turned) tween::LocalRotate(*turned, {0, 0, 0}, 0.5f);
    correntNo.erase(correntNo.begin());
    sP->jumpDone = false;
    if (tutorialPanel) tutorialPanel->SetActive(false);
    sP->TriggerJump();
    if (turned) turned->SetParent(nullptr);
  }
}

bool slidetutorial::AcceptsInput() const { return !end && !justTurn && sP && sP->jumpDone; }

AMPERE_COMPONENT(slidetutorial);

}  // namespace ampere::game
