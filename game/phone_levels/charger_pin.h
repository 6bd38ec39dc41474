#pragma once
// The charger plug the phone has to reach: catches the phone, brings it into the plugged-in
// pose, has it charged (the win) and plays the win bursts; wears the chosen charger skin.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class Player;
class SlidePhoneControl;
class chargeShopManager;
class RopeManager;

class ChargerPin : public Behaviour {
 public:
  Ref<Object> sleepGirl, sittingGirl;
  Vec3 targetRotation{0, 0, 0};
  Vec3 childRotation{0, 0, 0};
  Vec3 finalPositon{0, 0, 0};
  Ref<ParticleSystem> winEffect;
  Ref<AudioSource> winEffectAudio;
  float time = 0.3f;
  bool isParentRb = false;
  bool isFlipLevel = false;
  bool notUsingRotation = false;
  bool useChildRotation = false;
  Ref<Player> player;
  bool isSlideLevel = false;
  Ref<SlidePhoneControl> sP;
  Ref<Transform> chargerStarparent;
  std::vector<AssetRef<Material>> wireHotMats;
  std::vector<AssetRef<Material>> wireStarMats;
  Ref<MeshRenderer> wireMesh;
  Ref<chargeShopManager> cS;
  bool CutRopeLevel = false;
  Ref<RopeManager> rM;
  float YPos = 4.308f;
  Ref<AudioSource> connectAudio;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<ChargerPin>& t);

  void PlayPopAudio();
  void SetHotCharger(int skin);
  void SetHotShop(int index);
  void SetStarShop(int index);
  void SetStarCharger(int index);
  void SetStarWireMat(int index);
  void SetHotWireMat(int index);
  void PlayerReached(Collider& other);
  // An overloaded phone ("Full") at the plug: pulled in, and its overload starts.
  void CatchOverloaded(Collider& other);
  // A rope level's phone at the plug: caught, counted against the phones still to come.
  void CatchOnRope(Collider& other);
  // Brings a caught phone to the plug's height, upright.
  void PullIn(Transform& phone);
  void StartChargeAim();
  void ChargePhone(Object* phone);
  Routine WinParticle();

 private:
  bool isWinPop = false;
  int starSkin_ = -1;
};

}  // namespace ampere::game
