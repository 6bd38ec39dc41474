#include "game/phone_levels/slidetutorial.h"

#include <algorithm>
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
  // The simple variant never touches the phone, so sP is demanded only without justTurn.
  RequireField(f, "sP", [this] { return !justTurn && !sP; });
}

namespace {
// A turn about x as TrackAngle reads it back from the track's rotation: 0 flat, 90 on its side.
float Folded(float degrees) { return std::abs(std::asin(std::sin(glm::radians(degrees)))) * 57.29578f; }
}  // namespace

bool slidetutorial::Reaches(float from, float to, float asked) {
  float lo = std::min(from, to), hi = std::max(from, to);
  // Degree steps: the window is 2 * kTolerance wide, so no step jumps over it.
  for (float t = lo;; t += 1) {
    float at = std::min(t, hi);
    if (std::abs(Folded(at) - asked) < kTolerance) return true;
    if (at >= hi) return false;
  }
}

float slidetutorial::TrackAngle() const {
  if (!sC) return 0;
  float a = sC->transform().eulerAngles().x;
  // 350 folds to 10, so a turn of 10 degrees either way reads the same.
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
  // The next pad: the first piece after the start, past a bar standing on a slot before it.
  Transform* turned = nullptr;
  for (Transform* child : sC->parent->children())
    if (child != sC->parent->GetChild(0) && !child->object().CompareTag("Obstacle")) {
      turned = child;
      break;
    }
  if (!start && ui && ui->startgame && input.GetMouseButtonDown(0)) {
    start = true;
    if (turned) turned->SetParent(nullptr);
  }
  float turn = sC->motion(), from = lastTurn_;
  lastTurn_ = turn;
  if (!input.GetMouseButton(0) || !sP->jumpDone) return;
  Log::Info(std::to_string(TrackAngle()));
  if (correntNo.empty()) {
    sP->isTutorial = false;
    sP->jumpDone = false;
    if (tutorialPanel) tutorialPanel->SetActive(false);
    sP->TriggerJump();
  } else if (Reaches(from, turn, correntNo.front())) {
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
