#pragma once
// The overloaded phone: at the charger it shows its overload display and, 1.3 s later,
// explodes: everything within 5 units stops colliding and is thrown, every overloaded phone's
// screen and the player phone's screen crack, and the game slows for a moment. A cracked screen
// hides the overload display and the battery's fizz.
#include "platform/engine.h"

namespace ampere::game {

class fullphone : public Behaviour {
 public:
  static constexpr float kRadius = 5;
  Ref<Object> overLoadedCanvas;
  Ref<Object> batteryCanvas;
  Ref<Object> ExplodeParticle;
  Ref<MeshRenderer> body;
  Ref<MeshRenderer> Backbody;
  AssetRef<Texture> brokenTexture;

  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<fullphone>& t);
  void OverLoad();
  void BrokenScreen();
  Routine Explode();

 private:
  bool overloaded_ = false;
};

}  // namespace ampere::game
