/*
 * Shows a hint in one of two modes. With isparabola it is visible from a press to its release,
 * which finishes it; otherwise each press hides it and restarts a countdown that shows it again. A
 * win or fail event ends either mode.
 */
#include "game/phone_levels/tutorialshow.h"

#include "game/flow/ui_manager.h"
#include "platform/engine.h"

namespace ampere::game {

void tutorialshow::Visit(Fields& f) {
  f("timer", timer)("starttimer", starttimer)("tutObj", tutObj)("isparabola", isparabola);
}

// timer itself counts down, so its configured value is kept for every restart.
void tutorialshow::Start() { starttimer = timer; }

void tutorialshow::Update() {
  if (isCompleted) return;
  Input& input = Input::Current();
  auto show = [&](bool on) {
    if (tutObj) tutObj->SetActive(on);
  };
  UIManager* ui = UIManager::instance.get();
  if (ui && (ui->failEvent || ui->winEvent)) {
    show(false);
    isCompleted = true;
  } else if (isparabola) {
    if (input.GetMouseButtonDown(0)) show(true);
    if (input.GetMouseButtonUp(0)) {
      show(false);
      isCompleted = true;
    }
  } else {
    if (start && !isDone) {
      timer -= Time::deltaTime();
      if (timer <= 0) {
        timer = 0;
        isDone = true;
        show(true);
      }
    }
    if (input.GetMouseButtonDown(0)) {
      start = true;
      timer = starttimer;
      show(false);
      isDone = false;
    }
  }
}

AMPERE_COMPONENT(tutorialshow);

}  // namespace ampere::game
