/*
 * Hides the dummy phone and shows one of two moving objects, each with its own camera, choosing by
 * the pass flag UIManager holds at that moment.
 */
#include "game/phone_levels/character.h"

#include "game/common/show.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/barmeter.h"
#include "game/phone_levels/player.h"

namespace ampere::game {

void Character::Visit(Fields& f) {
  f("dummyPhone", dummyPhone)("MovingObject", MovingObject)("followCamera", followCamera);
  f("failMovingObject", failMovingObject)("failfollowCamera", failfollowCamera)("isFail", isFail);
  f("isSpline", isSpline)("pScript", pScript);
}

void Character::Describe(TypeBuilder<Character>& t) { t.Op("Throw", &Character::Throw); }

void Character::Throw() {
  if (World* w = World::current())
    if (barmeter* bar = w->FindObjectOfType<barmeter>(); bar && bar->object().activeInHierarchy())
      bar->object().SetActive(false);
  Time::SetTimeScale(1);
  Show(dummyPhone, false);
  // No UIManager counts as a failed throw. The choice rests on isPass alone; isFail has no say in
  // it.
  bool pass = UIManager::instance && UIManager::instance->isPass;
  Show(pass ? MovingObject : failMovingObject, true);
  Show(pass ? followCamera : failfollowCamera, true);
}

AMPERE_COMPONENT(Character);

}  // namespace ampere::game
