#pragma once
// The publisher's A/B groups: at wake-up each level scene reads the remote switches and routes
// the player to an extra level after a shifting scene, gives the progress strip its tenth
// marker, or offers the shield with the second set of shop icons.
#include <string>

#include "platform/engine.h"

namespace ampere::game {

class levelprogress;
class UIManager;

class ABTester : public Behaviour {
 public:
  static Ref<ABTester> Instance;

  Ref<Object> ShieldIcon;
  Ref<Object> groupAShopIcon, groupA1ShopIcon;
  Ref<Object> groupBShopIcon, groupB1ShopIcon;
  Ref<levelprogress> lP;
  Ref<Object> ExtraLevelIcon;
  Ref<UIManager> UI;

  void Awake() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<ABTester>& t);

  void StartTest();
  void GroupB();  // "pool_mechanic"
  void GroupC();  // "cut_ropes_mechanic"
  void GroupD();  // "pull_the_pin_mechanic"
  void GroupE();  // "rv_shield"
  void GroupF();  // "combo_be"
  void GroupG();  // "combo_ce"
  void GroupH();  // "combo_de"
  void Shield();

 private:
  static bool On(const std::string& key);
  void ExtraLevel(int step);
};

}  // namespace ampere::game
