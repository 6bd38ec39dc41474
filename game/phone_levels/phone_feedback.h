#pragma once
// The small shared pieces of the spline mechanics: vibrations that respect the settings, and
// the rigid bodies of a shattered or rag-doll model.
#include <vector>

#include "game/settings/vibration_manager.h"
#include "platform/engine.h"

namespace ampere::game {

inline void VibrateFor(int ms) {
  if (VibrationManager* v = VibrationManager::instance.get(); v && v->canVibrate) v->Vibrate(ms);
}
inline void VibratePopPulse() {
  if (VibrationManager* v = VibrationManager::instance.get(); v && v->canVibrate) v->VibratePop();
}

// The bodies of `root` and of those below it that are switched on themselves (their own active
// flag), so a model kept hidden until it shatters still lists its pieces.
inline std::vector<Ref<Rigidbody>> SwitchedOnBodies(Object& root) {
  std::vector<Ref<Rigidbody>> out;
  for (Rigidbody* b : root.GetComponentsInChildren<Rigidbody>(true)) {
    bool on = true;
    for (Transform* t = &b->transform(); t && t != root.transform().parent(); t = t->parent())
      if (t != &root.transform() && !t->object().activeSelf()) on = false;
    if (on) out.push_back(b);
  }
  return out;
}

// Hides the intact model, shows the pieces and blows them apart from `centre`.
inline void Shatter(Object* intact, Object* pieces, const std::vector<Ref<Rigidbody>>& bodies, Vec3 centre) {
  if (intact) intact->SetActive(false);
  if (pieces) pieces->SetActive(true);
  for (const Ref<Rigidbody>& r : bodies)
    if (Rigidbody* b = r.get()) {
      b->SetIsKinematic(false);
      b->AddExplosionForce(10, centre, 10);
    }
}

}  // namespace ampere::game
