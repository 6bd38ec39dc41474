/*
 * Sorts what enters the plug's trigger by tag and takes a caught phone through to its charge. An
 * ordinary phone goes through PlayerReached and a rope phone through CatchOnRope; both can end in
 * ChargePhone, which tells the player it is connected and starts the win bursts. An overloaded
 * phone takes its own path without a win. The skin setters share starSkin_, where -1 stands for a
 * hot skin, and StartChargeAim later uses it to find the plug model to animate.
 */
#include "game/phone_levels/charger_pin.h"

#include "game/common/feedback.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/phone_levels/required_refs.h"
#include "game/phone_levels/slide_phone_control.h"
#include "game/puzzles/fullphone.h"
#include "game/puzzles/rope_manager.h"
#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/shopmanager.h"
#include "game/rewards/skin_look.h"
#include "game/settings/vibration_manager.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
void CopyInto(Material* into, const std::vector<AssetRef<Material>>& mats, int index) {
  skins::CopyMaterial(into, mats, index, "charger wire");
}
}  // namespace

void ChargerPin::Visit(Fields& f) {
  f("sleepGirl", sleepGirl)("sittingGirl", sittingGirl)("targetRotation", targetRotation);
  f("childRotation", childRotation)("finalPositon", finalPositon)("winEffect", winEffect)("time", time);
  f("isParentRb", isParentRb)("isFlipLevel", isFlipLevel)("notUsingRotation", notUsingRotation);
  f("useChildRotation", useChildRotation)("isSlideLevel", isSlideLevel)("sP", sP);
  f("chargerStarparent", chargerStarparent);
  // The condition is true when the reference is missing, so sP is demanded of slide levels only.
  RequireField(f, "sP", [this] { return isSlideLevel && !sP; });
  f("wireHotMats", wireHotMats)("wireStarMats", wireStarMats)("wireMesh", wireMesh);
  f("CutRopeLevel", CutRopeLevel)("rM", rM)("YPos", YPos)("connectAudio", connectAudio);
  RequireField(f, "rM", [this] { return CutRopeLevel && !rM; });
}

void ChargerPin::Describe(TypeBuilder<ChargerPin>& t) {
  t.Op("PlayPopAudio", &ChargerPin::PlayPopAudio)
      .Op("SetHotCharger", &ChargerPin::SetHotCharger)
      .Op("SetHotShop", &ChargerPin::SetHotShop)
      .Op("SetStarShop", &ChargerPin::SetStarShop)
      .Op("SetStarCharger", &ChargerPin::SetStarCharger)
      .Op("SetStarWireMat", &ChargerPin::SetStarWireMat)
      .Op("SetHotWireMat", &ChargerPin::SetHotWireMat)
      .Op("StartChargeAim", &ChargerPin::StartChargeAim);
}

void ChargerPin::Start() {
  cS = chargeShopManager::Instance.get();
  // The charger shop's choice: a star skin, or -1 while a hot skin is worn. A level without the
  // shop reads the store the shop would have read.
  int hot = cS ? cS->hotChargeUnlocked : Prefs::GetInt("hotchargeunlocked", 0);
  starSkin_ = cS ? cS->starChargeUnlocked : Prefs::GetInt("starchargeunlocked", -1);
  // Without a shop and with nothing stored, the fallbacks are hot 0 and star -1, which gives hot
  // wire 0 and plug model 0.
  if (starSkin_ == -1) {
    SetHotWireMat(hot);
    SetStarCharger(0);
  } else {
    // Model 0 is the plug for every hot skin, so star skins sit one place further on: star 2 shows
    // child 3 but takes wire material 2.
    SetStarCharger(starSkin_ + 1);
    SetStarWireMat(starSkin_);
  }
  if (shopmanager* shop = shopmanager::Instance.get()) shop->RegisterCharger(this);
  if (winEffect) winEffectAudio = winEffect->object().GetComponent<AudioSource>();
}

void ChargerPin::PlayPopAudio() {
  if (winEffectAudio) winEffectAudio->SetEnabled(true);
}

void ChargerPin::SetHotCharger(int skin) {
  starSkin_ = -1;
  SetHotWireMat(skin);
  SetStarCharger(0);
}
void ChargerPin::SetHotShop(int index) { SetHotCharger(index); }
void ChargerPin::SetStarShop(int index) {
  starSkin_ = index;
  SetStarCharger(index + 1);
  SetStarWireMat(index);
}

// Hides all the models before showing one, so at most one is visible. An index without a child
// leaves none visible and logs a warning.
void ChargerPin::SetStarCharger(int index) {
  if (!chargerStarparent) return;
  Transform& parent = *chargerStarparent;
  for (int i = 0; i < parent.childCount(); ++i) parent.GetChild(i)->object().SetActive(false);
  if (Transform* shown = parent.GetChild(index))
    shown->object().SetActive(true);
  else
    Log::Warning(Str("charger ", object().Path(), ": no plug model ", index));
}
void ChargerPin::SetStarWireMat(int index) {
  if (wireMesh) CopyInto(&wireMesh->material(), wireStarMats, index);
}
void ChargerPin::SetHotWireMat(int index) {
  if (wireMesh) CopyInto(&wireMesh->material(), wireHotMats, index);
}

void ChargerPin::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  if (o.CompareTag("Player")) {
    if (CutRopeLevel)
      CatchOnRope(other);
    else
      PlayerReached(other);
  }
  if (o.CompareTag("Key")) {
    if (Transform* parent = o.transform().parent()) parent->object().SetActive(false);
    if (UIManager::instance) UIManager::instance->KeyCollecting();
  }
  if (o.CompareTag("Full")) CatchOverloaded(other);
}

void ChargerPin::CatchOverloaded(Collider& other) {
  Object& o = other.object();
  Log::Info("boom!");
  // Losing the tag keeps this phone from being caught again by a later trigger entry.
  o.SetTag("Untagged");
  player = o.GetComponentInChildren<Player>();
  if (auto* body = o.GetComponent<Rigidbody>()) {
    body->SetIsKinematic(true);
    body->ClearConstraints();
  }
  PullIn(o.transform());
  if (auto* phone = o.GetComponentInChildren<fullphone>()) phone->OverLoad();
}

// Only x comes from the plug and only the height from YPos; the phone keeps its own z. With the
// plug at x 2 and YPos 4.308, a phone at (2.6, 5, 1) ends at (2, 4.308, 1).
void ChargerPin::PullIn(Transform& phone) {
  Vec3 to{transform().position().x, YPos, phone.position().z};
  tween::Move(phone, to, 0.2f);
  tween::Rotate(phone, {0, 0, 0}, 0.2f);
}

void ChargerPin::CatchOnRope(Collider& other) {
  // A level already lost is not won by a phone that lands afterwards.
  if (UIManager* ui = UIManager::instance.get(); ui && ui->callFail) return;
  Object& o = other.object();
  o.SetTag("Untagged");
  player = o.GetComponentInChildren<Player>();
  if (auto* body = o.GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  PullIn(o.transform());
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
  other.SetIsTrigger(true);
  RopeManager* ropes = rM.get();
  // winCount is the number of phones still to come, this one included, and -10 marks the level as
  // won. From 2, the first catch stores 1 and only gives feedback; the next reads 1, stores -10
  // and charges. Without a RopeManager the first catch wins.
  int left = ropes ? ropes->winCount : 1;
  if (left != -10) {
    if (left == 1) {
      // Must be cleared before ChargePhone, because WinParticle ends at once while it is set.
      CutRopeLevel = false;
      if (ropes) ropes->winCount = -10;
    } else if (ropes) {
      ropes->winCount = left - 1;
    }
    if (Player* p = player.get()) p->ConnectChargerRope();
    StartChargeAim();
    if (left == 1)
      ChargePhone(&o);
    else
      feedback::Peek();
  }
  if (connectAudio) connectAudio->Play();
}

void ChargerPin::PlayerReached(Collider& other) {
  // With its collider off the plug cannot catch a second time, so the win is not started twice.
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
  if (!CutRopeLevel) player = Player::instance.get();
  Player* p = player.get();
  if (isSlideLevel) {
    if (SlidePhoneControl* slider = sP.get(); slider && slider->Rb) slider->Rb->SetIsKinematic(true);
    ChargePhone(&other.object());
  } else {
    // A flipped phone is held on the plug instead of tumbling off its dock.
    if (Rigidbody* body = other.attachedRigidbody(); isFlipLevel && body) body->SetIsKinematic(true);
    // The spline follower would otherwise go on moving the phone while the tweens place it.
    if (p && p->isMovingWithSpline && p->splineFollower) p->splineFollower->follow = false;
    Transform* parent = other.transform().parent();
    if (isParentRb && parent) {
      if (auto* body = parent->object().GetComponent<Rigidbody>()) body->SetIsKinematic(true);
      tween::Move(*parent, finalPositon, 1);
      tween::Rotate(*parent, {0, 90, 0}, 0.1f);
    }
    if (notUsingRotation || !parent) {
      ChargePhone(&other.object());
    } else {
      Ref<Object> phone = &other.object();
      // The charge waits for the turn to finish. The pin may be gone by then, so the callback
      // checks its reference first.
      tween::LocalRotate(*parent, targetRotation, time).OnComplete([self = Ref<ChargerPin>(this), phone] {
        if (ChargerPin* c = self.get()) c->ChargePhone(phone.get());
      });
    }
    if (useChildRotation && p && p->rotateModel) tween::Rotate(*p->rotateModel, childRotation, time);
  }
  StartChargeAim();
  feedback::Peek();
}

void ChargerPin::StartChargeAim() {
  if (!chargerStarparent) return;
  // Reads the shop again, as the choice may have changed since Start; -1 leads to child 0.
  if (cS) starSkin_ = cS->starChargeUnlocked;
  if (Transform* plug = chargerStarparent->GetChild(starSkin_ + 1))
    if (auto* anim = plug->object().GetComponentInChildren<Animator>(true)) anim->SetEnabled(true);
}

void ChargerPin::ChargePhone(Object*) {
  if (Player* p = player.get()) p->ConnectedToChargerPoint();
  StartRoutine(WinParticle());
}

// Five bursts, 1.7 seconds apart; the first waits 0.2 seconds longer, for the pop sound that
// isWinPop allows once. A full run lasts 0.2 + 5 * 1.7 = 8.7 seconds.
Routine ChargerPin::WinParticle() {
  if (CutRopeLevel) co_return;
  for (int i = 0; i < 5; ++i) {
    if (winEffect) winEffect->Play();
    if (!isWinPop) {
      co_await Wait(0.2);
      isWinPop = true;
      PlayPopAudio();
    }
    co_await Wait(1.7);
  }
}

AMPERE_COMPONENT(ChargerPin);

}  // namespace ampere::game
