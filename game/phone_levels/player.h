#pragma once
// The phone the player gets to its charger: its look (screen, battery icons, cases), what an
// obstacle does to it (cracked screen, knock-back, slow motion, the fail request), the shield,
// key pick-ups and the charged end that requests the win.
#include "platform/engine.h"
#include "platform/spline.h"

namespace ampere::game {

class Movement;

class Player : public Behaviour {
 public:
  static Ref<Player> instance;

  AssetRef<Texture> chargingScreenTexture_BaseMap;
  AssetRef<Texture> chargingScreenTexture_EmissionMap;
  AssetRef<Texture> brokenTexture;
  Ref<MeshRenderer> body;
  Ref<MeshRenderer> Backbody;
  Ref<SplineFollower> splineFollower;
  Ref<Rigidbody> rb;
  Ref<Collider> _collider;
  Ref<Transform> rotateModel;
  bool isMovingWithSpline = false;
  bool isAutofollowTrue = false;
  bool onlyOnnce = false;
  Ref<AudioSource> moveAudio;
  Ref<Animator> phoneAnim;
  Ref<Object> lowBattery;
  Ref<Object> fullBattery;
  bool isBonus = false;
  Ref<Object> ZoomCam;
  bool hasShield = false;
  Ref<Object> ShieldCase;
  Ref<Object> BreakShieldCase;
  Ref<ParticleSystem> ExplodeParticleShield;
  Ref<Object> phoneCases;
  bool isCharacterHit = false;
  bool isPoll = false;
  Ref<Movement> mS;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<Player>& t);

  void ActiveShield();
  void secoundTap();
  Routine SlowMo();
  void ConnectedToChargerPoint();
  void ConnectChargerRope();
  void WinAnim();
  void BrokenScreen();
  void AddObsForce(Collider& other, bool hasShield);
  void BreakShield();
  Routine Break();
  void AddPhoneForce();

 private:
  void ShowCharging();
};

}  // namespace ampere::game
