/*
 * Applies remotely switched test groups to the scene as soon as the component wakes. Awake runs
 * StartTest, which asks the remote config about three groups in turn; a group that is on calls
 * ExtraLevel with its own step. The other groups use Shield, alone or together with ExtraLevel,
 * and run only when called by name. Scene references that are not set are skipped one by one.
 */
#include "game/publisher/ab_tester.h"

#include "game/flow/levelprogress.h"
#include "game/flow/ui_manager.h"
#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

using Korrin::ZelkPlugins::Tuvo_RemoteConfigHelper;

Ref<ABTester> ABTester::Instance;

// Wake-up comes before any start in the scene, so the level controller and the strip see the
// groups' values when they begin.
void ABTester::Awake() {
  // A later tester leaves Instance alone but still runs the test on its own references.
  if (!Instance) Instance = this;
  StartTest();
}

void ABTester::Visit(Fields& f) {
  f("ShieldIcon", ShieldIcon)("groupAShopIcon", groupAShopIcon)("groupA1ShopIcon", groupA1ShopIcon)(
      "groupBShopIcon", groupBShopIcon)("groupB1ShopIcon", groupB1ShopIcon)("lP", lP)(
      "ExtraLevelIcon", ExtraLevelIcon)("UI", UI);
}

void ABTester::Describe(TypeBuilder<ABTester>& t) {
  t.Op("StartTest", &ABTester::StartTest)
      .Op("GroupB", &ABTester::GroupB)
      .Op("GroupC", &ABTester::GroupC)
      .Op("GroupD", &ABTester::GroupD)
      .Op("GroupE", &ABTester::GroupE)
      .Op("GroupF", &ABTester::GroupF)
      .Op("GroupG", &ABTester::GroupG)
      .Op("GroupH", &ABTester::GroupH)
      .Op("Shield", &ABTester::Shield);
}

// The shield groups are not part of the running test; they stay callable for a later one.
void ABTester::StartTest() {
  // The order matters when several switches are on, because each call overwrites abAddLevel: with
  // B and D both on, the step ends as 3.
  GroupB();
  GroupC();
  GroupD();
}

// A missing key reads as 0 and so counts as off, as does any value other than 1.
bool ABTester::On(const std::string& key) { return Tuvo_RemoteConfigHelper::Instance().GetInt(key, 0) == 1; }

void ABTester::GroupB() {
  if (On("pool_mechanic")) ExtraLevel(1);
}
void ABTester::GroupC() {
  if (On("cut_ropes_mechanic")) ExtraLevel(2);
}
void ABTester::GroupD() {
  if (On("pull_the_pin_mechanic")) ExtraLevel(3);
}
void ABTester::GroupE() {
  if (On("rv_shield")) Shield();
}
void ABTester::GroupF() {
  if (!On("combo_be")) return;
  Shield();
  ExtraLevel(1);
}
void ABTester::GroupG() {
  if (!On("combo_ce")) return;
  Shield();
  ExtraLevel(2);
}
void ABTester::GroupH() {
  if (!On("combo_de")) return;
  Shield();
  ExtraLevel(3);
}

// Only the step differs between groups; the strip's total of 10 and the icon are the same for 1, 2
// and 3.
void ABTester::ExtraLevel(int step) {
  if (UI) UI->abAddLevel = step;
  if (lP) lP->totalLevel = 10;
  if (ExtraLevelIcon) ExtraLevelIcon->SetActive(true);
}

// Swaps the first set of shop icons for the second. Repeating the call changes nothing further,
// and nothing here switches back.
void ABTester::Shield() {
  if (ShieldIcon) ShieldIcon->SetActive(true);
  if (groupAShopIcon) groupAShopIcon->SetActive(false);
  if (groupA1ShopIcon) groupA1ShopIcon->SetActive(false);
  if (groupBShopIcon) groupBShopIcon->SetActive(true);
  if (groupB1ShopIcon) groupB1ShopIcon->SetActive(true);
}

AMPERE_COMPONENT(ABTester);

}  // namespace ampere::game
