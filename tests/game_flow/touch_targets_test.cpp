// Every control of every shipped screen takes a finger's press across 48 x 48 dp on a portrait
// phone 412 x 915 dp (pixel ratio 2.625): a press anywhere in that square about the control's
// middle reaches the control, not a neighbour, and not nothing. Each screen is opened as the game
// opens it over a level (its root switched on), so neighbours are the ones a player meets.
#include <cmath>

#include "engine/input/input.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

constexpr int kPhoneWidth = 1082, kPhoneHeight = 2402;  // 412 x 915 dp at 2.625
constexpr float kPixelsPerDp = 2.625f;
constexpr float kFingerDp = 48;

bool IsInside(Object* o, Object* root) {
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->object() == root) return true;
  return false;
}

std::string PathOf(Object* o) {
  std::string path;
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    path = "/" + t->object().name() + path;
  return path.empty() ? "nothing" : path.substr(1);
}

struct Screen {
  const char* name;
  std::vector<const char*> open;   // switched on in this order
  std::vector<const char*> close;  // switched off after (faces that take turns)
  const char* placed = nullptr;    // a template placed over the level first (the fake advert)
};

TEST_F(FlowTest, EveryControlOfEveryScreenTakesAFingerAcross48Dp) {
  ASSERT_TRUE(Boot());
  Input::Of(*W()).SetScreenSize(kPhoneWidth, kPhoneHeight);
  W().StepFrames(1);
  const Screen screens[] = {
      {"HUD", {"Canvas/HUD"}, {}},
      {"shield HUD",
       {"Canvas/HUD/Shield", "Canvas/HUD/ShieldShopButtons/PhoneShopButton",
        "Canvas/HUD/ShieldShopButtons/ChargerShopButton"},
       {"Canvas/HUD/ShopButtons"}},
      {"settings", {"Canvas/SettingsPopup/Popup", "Canvas/SettingsPopup/Popup/GroupA"}, {}},
      {"settings with privacy", {"Canvas/SettingsPopup/Popup", "Canvas/SettingsPopup/Popup/GroupB"}, {}},
      {"fail panel", {"Canvas/FailPanel"}, {}},
      {"win panel", {"Canvas/WinPanel", "Canvas/WinPanel/NextButton"}, {}},
      {"unlock face",
       {"Canvas/WinPanel", "Canvas/WinPanel/UnlockMeter/UnlockFace"},
       {"Canvas/WinPanel/UnlockMeter/FillFace"}},
      {"bonus panel", {"Canvas/BonusPanel"}, {}},
      {"chest", {"Canvas/ChestPanel"}, {}},
      {"chest, keys spent",
       {"Canvas/ChestPanel", "Canvas/ChestPanel/ExtraKeys", "Canvas/ChestPanel/NoThanks"},
       {"Canvas/ChestPanel/Cases"}},
      {"multiplier bar", {"Canvas/MultiplierBar"}, {}},
      {"phone shop", {"Canvas/PhoneShop/Panel"}, {}},
      {"charger shop", {"Canvas/ChargerShop/Panel"}, {}},
      {"no video", {"Canvas/NoVideoPopup"}, {}},
      {"advert", {"AdOverlay/Close", "AdOverlay"}, {}, "prefabs/AdOverlay.json"},
  };
  EventSystem* events = W()->GetSystem<EventSystem>();
  ASSERT_NE(events, nullptr);
  std::vector<std::string> misses;
  int controls = 0;
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    std::vector<std::pair<Object*, bool>> restore;
    Object* placed = nullptr;
    if (s.placed) {
      std::string error;
      auto tmpl = Assets::Load<Template>(s.placed, &error);
      ASSERT_TRUE(tmpl) << error;
      placed = SceneLoader::Of(*W()).Instantiate(*tmpl);
      ASSERT_NE(placed, nullptr) << s.placed;
    }
    for (const char* path : s.open) {
      Object* o = W().Find(path);
      ASSERT_NE(o, nullptr) << path;
      restore.emplace_back(o, o->activeSelf());
      o->SetActive(true);
    }
    for (const char* path : s.close) {
      Object* o = W().Find(path);
      ASSERT_NE(o, nullptr) << path;
      restore.emplace_back(o, o->activeSelf());
      o->SetActive(false);
    }
    W().StepFrames(1);
    Object* root = W().Find(s.open.back());
    const float half = kFingerDp * kPixelsPerDp / 2 - 1;  // just inside the square
    for (Selectable* control : root->GetComponentsInChildren<Selectable>()) {
      if (!control->IsInteractable()) continue;
      ++controls;
      Vec2 centre = UiScreenCenter(control->object());
      for (Vec2 offset : {Vec2(-half, 0), Vec2(half, 0), Vec2(0, -half), Vec2(0, half)}) {
        Graphic* hit = events->Raycast(centre + offset);
        Object* at = hit ? &hit->object() : nullptr;
        if (!IsInside(at, &control->object()))
          misses.push_back(std::string(s.name) + ": " + PathOf(&control->object()) + " at (" +
                           std::to_string(std::lround(offset.x / kPixelsPerDp)) + ", " +
                           std::to_string(std::lround(offset.y / kPixelsPerDp)) + ") dp takes " + PathOf(at));
      }
    }
    for (auto it = restore.rbegin(); it != restore.rend(); ++it) it->first->SetActive(it->second);
    if (placed) Destroy(placed);
  }
  EXPECT_GT(controls, 40) << "the screens' controls were found";
  EXPECT_EQ(misses, std::vector<std::string>{}) << "presses within 24 dp of a control's middle that miss it";
}

}  // namespace
}  // namespace ampere::game
