#pragma once
// Puts the chosen skins on the level itself: the phone when the level starts and whenever a
// phone skin is chosen, and the level's chargers (which register here) when a charger skin is.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class UIManager;
class phoneShopManager;
class ChargerPin;

class shopmanager : public Behaviour {
 public:
  static Ref<shopmanager> Instance;

  std::vector<AssetRef<Texture>> phoneTextures;
  Ref<MeshRenderer> phoneSkin;
  int skinNo = 0;
  Ref<Transform> starParent;
  Ref<Transform> starChargerParent;
  Ref<UIManager> UI;
  Ref<phoneShopManager> pS;
  Ref<ChargerPin> cP;
  bool turnOff = false;
  Ref<Object> parentObj;

  void Awake() override;
  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<shopmanager>& t);

  void SetHotPhoneMaterial(int skin);
  void setHotChargers(int skin);
  void setStarChargers(int skin);
  void DeactiveStar();
  // A charger of this level: becomes `cP`, and is dressed with every other one registered.
  void RegisterCharger(ChargerPin* charger);

 private:
  std::vector<Ref<ChargerPin>> chargers_;
};

}  // namespace ampere::game
