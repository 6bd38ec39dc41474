/*
 * Spaces the children of parent along x once at start, then turns this object about x by the
 * sideways touch movement gathered in motionValue. Turning needs a started game and a held button,
 * and is skipped while the press belongs to the interface.
 */
#include "game/phone_levels/slide_control.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/required_refs.h"

namespace ampere::game {

void SlideControl::Visit(Fields& f) {
  f("speedofSwipe", speedofSwipe)("parent", parent);
  RequireRef(f, "parent", parent);
}

void SlideControl::Start() { PlaceCubes(); }

void SlideControl::PlaceCubes() {
  if (!parent) return;
  float s = 0;
  for (Transform* child : parent->children()) {
    Vec3 p = child->localPosition();
    // An obstacle stands on the slot of the piece before it.
    if (child->object().CompareTag("Obstacle")) {
      // Obstacles take no slot of their own: piece, obstacle, piece land at x = 0, 0 and 2.
      p.x = s - kSlot;
    } else {
      p.x = s;
      s += kSlot;
    }
    child->SetLocalPosition(p);
    if (Transform* first = child->GetChild(0)) first->object().SetActive(true);
  }
}

float SlideControl::TouchMovement() const {
  Input& input = Input::Current();
  if (input.touchCount() == 0 || input.GetTouch(0).phase != TouchPhase::Moved) return 0;
  // A 10-pixel drag at speed 10 adds 10 * 10 / 18 * 0.01745, about 0.097, to the angle.
  return input.GetTouch(0).deltaPosition.x * speedofSwipe / 18 * 0.017453292f;
}

void SlideControl::Rotate() {
  motionValue += TouchMovement();
  transform().SetEulerAngles({motionValue, 0, 0});
}

void SlideControl::Update() {
  UIManager* ui = UIManager::instance.get();
  if (press_.OnInterface(Input::Current())) return;
  if (ui && ui->startgame && Input::Current().GetMouseButton(0)) Rotate();
}

AMPERE_COMPONENT(SlideControl);

}  // namespace ampere::game
