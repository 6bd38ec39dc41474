#include "game/phone_levels/charger_pin.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/shopmanager.h"
#include "game/rewards/skin_look.h"
#include "game/settings/vibration_manager.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
void Peek() {
  if (VibrationManager* v = VibrationManager::instance.get(); v && v->canVibrate) v->VibratePeek();
}
void CopyInto(Material* into, const std::vector<AssetRef<Material>>& mats, int index) {
  skins::CopyMaterial(into, mats, index, "charger wire");
}
}  // namespace

void ChargerPin::Visit(Fields& f) {
  f("sleepGirl", sleepGirl)("sittingGirl", sittingGirl)("targetRotation", targetRotation);
  f("childRotation", childRotation)("finalPositon", finalPositon)("winEffect", winEffect)("time", time);
  f("isParentRb", isParentRb)("isFlipLevel", isFlipLevel)("notUsingRotation", notUsingRotation);
  f("useChildRotation", useChildRotation)("isSlideLevel", isSlideLevel)("chargerStarparent",
                                                                        chargerStarparent);
  f("wireHotMats", wireHotMats)("wireStarMats", wireStarMats)("wireMesh", wireMesh);
  f("CutRopeLevel", CutRopeLevel)("YPos", YPos)("connectAudio", connectAudio);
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
  if (wireMesh) wireMat = &wireMesh->material();
  // The charger shop's choice: a star skin, or -1 while a hot skin is worn. A level without the
  // shop reads the store the shop would have read.
  int hot = cS ? cS->hotChargeUnlocked : Prefs::GetInt("hotchargeunlocked", 0);
  starSkin_ = cS ? cS->starChargeUnlocked : Prefs::GetInt("starchargeunlocked", -1);
  if (starSkin_ == -1) {
    SetHotWireMat(hot);
    SetStarCharger(0);
  } else {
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

void ChargerPin::SetStarCharger(int index) {
  if (!chargerStarparent) return;
  Transform& parent = *chargerStarparent;
  for (int i = 0; i < parent.childCount(); ++i) parent.GetChild(i)->object().SetActive(false);
  if (Transform* shown = parent.GetChild(index))
    shown->object().SetActive(true);
  else
    Log::Warning(Str("charger ", object().Path(), ": no plug model ", index));
}
void ChargerPin::SetStarWireMat(int index) { CopyInto(wireMat, wireStarMats, index); }
void ChargerPin::SetHotWireMat(int index) { CopyInto(wireMat, wireHotMats, index); }

void ChargerPin::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  if (o.CompareTag("Player")) PlayerReached(other);
  if (o.CompareTag("Key")) {
    if (Transform* parent = o.transform().parent()) parent->object().SetActive(false);
    if (UIManager::instance) UIManager::instance->KeyCollecting();
  }
}

void ChargerPin::PlayerReached(Collider& other) {
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
  if (!CutRopeLevel) player = Player::instance.get();
  Player* p = player.get();
  if (isSlideLevel) {
    ChargePhone(&other.object());
  } else {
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
      tween::LocalRotate(*parent, targetRotation, time).OnComplete([self = Ref<ChargerPin>(this), phone] {
        if (ChargerPin* c = self.get()) c->ChargePhone(phone.get());
      });
    }
    if (useChildRotation && p && p->rotateModel) tween::Rotate(*p->rotateModel, childRotation, time);
  }
  StartChargeAim();
  Peek();
}

void ChargerPin::StartChargeAim() {
  if (!chargerStarparent) return;
  if (cS) starSkin_ = cS->starChargeUnlocked;
  if (Transform* plug = chargerStarparent->GetChild(starSkin_ + 1))
    if (auto* anim = plug->object().GetComponentInChildren<Animator>(true)) anim->SetEnabled(true);
}

void ChargerPin::ChargePhone(Object*) {
  if (Player* p = player.get()) p->ConnectedToChargerPoint();
  StartRoutine(WinParticle());
}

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
