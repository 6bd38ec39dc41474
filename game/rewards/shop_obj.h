#pragma once
// A 3D preview of the chosen skin: the phone or the charger shown inside a shop screen, or the
// phone on the unlock meter's face.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class phoneShopManager;
class chargeShopManager;

class shopObj : public Behaviour {
 public:
  std::vector<AssetRef<Texture>> phoneTextures;
  Ref<MeshRenderer> phoneSkin;
  int skinNo = 0;
  Ref<Transform> starParent;
  Ref<phoneShopManager> pS;
  Ref<chargeShopManager> cS;
  bool isCharger = false;
  Ref<Transform> chargerParent;
  Ref<MeshRenderer> wire;
  std::vector<AssetRef<Material>> hotwireMat;
  std::vector<AssetRef<Material>> starwireMat;

  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<shopObj>& t);

  void SetMaterial(int skin);
  void SetCharger();
  void SetChargerShop(int index);
  void UnlockShow(int no);
  void DeactiveStar();

 private:
  Material* WireMaterial();  // the wire renderer's own instance, for this call
};

}  // namespace ampere::game
