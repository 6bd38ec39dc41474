// Interface pieces the shops and the settings popup stand on: showing and hiding by a binding,
// a two-faced switch, presses that belong to the interface, a camera drawn inside a panel, and a
// card that fits every screen shape.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_fit.h"
#include "engine/ui/ui_viewport.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

class Said : public Behaviour {
 public:
  std::vector<std::string> calls;
  void On() { calls.push_back("on"); }
  void Off() { calls.push_back("off"); }
  static void Describe(TypeBuilder<Said>& t) { t.Op("On", &Said::On).Op("Off", &Said::Off); }
};
AMPERE_COMPONENT(Said);

// An open control, a popup with a shade, a switch with two faces inside it, and a preview area.
const char* kScreen = R"({"objects": [
  {"name": "Log", "components": [{"type": "Said"}]},
  {"name": "PreviewCamera", "components": [{"type": "Camera", "overUi": true, "enabled": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Open", "components": [{"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Canvas/Popup", "component": "Object", "operation": "SetActive", "arg": true}]}]},
    {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [400, 100]},
      {"type": "Image"}]},
    {"name": "Popup", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}],
     "children": [
      {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [800, 300], "anchoredPosition": [0, 400]},
        {"type": "Image"}]},
      {"name": "Preview", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 300], "anchoredPosition": [0, 400]}, {"type": "Image"},
        {"type": "UiViewport", "camera": "PreviewCamera"}]},
      {"name": "Switch", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Canvas/Popup/Switch", "operation": "Switch"}]},
        {"type": "Toggle", "onLook": "Canvas/Popup/Switch/On", "offLook": "Canvas/Popup/Switch/Off",
         "onSwitchOn": [{"target": "Log", "operation": "On"}], "onSwitchOff": [{"target": "Log", "operation": "Off"}]}],
       "children": [
        {"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Off", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "Canvas/Popup", "component": "Object", "operation": "SetActive", "arg": false}]}]}
    ]}
  ]}
]})";

TEST(UiSwitches, BindingsShowAndHideAndSwitchesFlipTheirFaces) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScreen));
  w.StepFrames(1);
  auto click = [&](const char* path) {
    ASSERT_TRUE(w.PlayScript(std::string("click ") + path + "\n", 0.1)) << path;
  };
  click("Canvas/Open");
  EXPECT_TRUE(w.Find("Canvas/Popup")->activeSelf());
  auto* toggle = w.Get<Toggle>("Canvas/Popup/Switch");
  // Off, on, off again; a face shown by someone else (a stored choice) is the state.
  click("Canvas/Popup/Switch");
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(w.Find("Canvas/Popup/Switch/Off")->activeSelf());
  EXPECT_FALSE(w.Find("Canvas/Popup/Switch/On")->activeSelf());
  click("Canvas/Popup/Switch");
  w.Find("Canvas/Popup/Switch/Off")->SetActive(true);
  EXPECT_FALSE(toggle->isOn());
  click("Canvas/Popup/Switch");
  EXPECT_EQ(w.Get<Said>("Log")->calls, (std::vector<std::string>{"off", "on", "on"}));
  click("Canvas/Popup/Close");
  EXPECT_FALSE(w.Find("Canvas/Popup")->activeSelf());
  // A stored "off" shown while the popup is closed: reopened, only the off face shows.
  w.Find("Canvas/Popup/Switch/Off")->SetActive(true);
  click("Canvas/Open");
  EXPECT_FALSE(w.Find("Canvas/Popup/Switch/On")->activeSelf());
  EXPECT_TRUE(w.Find("Canvas/Popup/Switch/Off")->activeSelf());
}

TEST(UiSwitches, PressesOnControlsAndOpenPopupsBelongToTheInterface) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScreen));
  w.StepFrames(1);
  EventSystem* events = w->GetSystem<EventSystem>();
  struct Case {
    const char* name;
    bool popup;
    float x, y;  // script coordinates, top-left origin
    bool control;
  };
  const Case cases[] = {{"the open control", false, 540, 260, true},
                        {"a plain picture", false, 540, 1660, false},
                        {"the empty screen", false, 100, 960, false},
                        {"the popup's shade", true, 100, 960, true},
                        {"the popup's card", true, 250, 560, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.Find("Canvas/Popup")->SetActive(c.popup);
    w.Down(c.x, c.y);
    w.StepFrames(1);
    EXPECT_EQ(events->IsPointerOverControl(), c.control);
    w.Up();
    w.StepFrames(1);
  }
}

TEST(UiSwitches, APreviewCameraDrawsInsideItsPanelWhileTheAreaIsUncovered) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScreen));
  w.StepFrames(1);
  auto* camera = w.Get<Camera>("PreviewCamera");
  EXPECT_FALSE(camera->isActiveAndEnabled());
  w.Find("Canvas/Popup")->SetActive(true);
  w.StepFrames(1);
  EXPECT_TRUE(camera->isActiveAndEnabled());
  // 400 x 300 around (540, 960 + 400) on the 1080 x 1920 screen, bottom-left origin.
  EXPECT_FLOAT_EQ(camera->screenRect.x, 340);
  EXPECT_FLOAT_EQ(camera->screenRect.y, 1210);
  EXPECT_FLOAT_EQ(camera->screenRect.z, 400);
  EXPECT_FLOAT_EQ(camera->aspect(), 400.0f / 300.0f);
  // Something drawn over the area hides the picture; closing the popup stops it.
  Object* cover = w->CreateObject("Cover");
  cover->transform().SetParent(&w.Find("Canvas/Popup")->transform());
  cover->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
  cover->AddComponent<Image>();
  w.StepFrames(2);
  EXPECT_FALSE(camera->isActiveAndEnabled());
  Destroy(cover);
  w.StepFrames(2);
  EXPECT_TRUE(camera->isActiveAndEnabled());
  w.Find("Canvas/Popup")->SetActive(false);
  w.StepFrames(1);
  EXPECT_FALSE(camera->isActiveAndEnabled());
}

// A tall card laid out for a phone, on a canvas scaled by width: a tablet's shorter canvas
// shrinks it evenly (never a taller one grows it), and a press lands on its button where it is drawn.
TEST(UiSwitches, ACardShrinksToFitShortScreensAndItsButtonsFollow) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "Log", "components": [{"type": "Said"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 0}, {"type": "RectTransform"}],
     "children": [{"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [1000, 1800]},
        {"type": "Image"}, {"type": "UiFit", "margin": 20}],
       "children": [{"name": "Close", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, -800], "sizeDelta": [200, 100]}, {"type": "Image"},
         {"type": "Button", "onClick": [{"target": "Log", "operation": "On"}]}]}]}]}]})"));
  struct Case {
    const char* shape;
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {"9:16", 1080, 1920, 1}, {"9:19.5", 432, 936, 1}, {"3:4", 1080, 1440, 1400.0f / 1800}};
  int presses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Input::Of(*w).SetScreenSize(c.width, c.height);
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(w.Get<UiFit>("Canvas/Card")->FitScale(), c.scale);
    EXPECT_FLOAT_EQ(w.Find("Canvas/Card")->transform().localScale().x, c.scale);
    // The button's centre, 800 reference units below the screen's centre once scaled.
    float pixels = c.width / 1080.0f;
    Rect close = w.Get<RectTransform>("Canvas/Card/Close")->screenRect();
    EXPECT_NEAR(close.center().y, c.height / 2.0f - 800 * c.scale * pixels, 0.5f);
    EXPECT_NEAR(close.width, 200 * c.scale * pixels, 0.5f);
    // A press there, in script coordinates (the screen stretched to 1080 x 1920, y down).
    float below = c.height / 2.0f + 800 * c.scale * pixels;
    w.Down(540, below * 1920 / c.height);
    w.StepFrames(1);
    w.Up();
    w.StepFrames(1);
    EXPECT_EQ(w.Get<Said>("Log")->calls.size(), static_cast<size_t>(++presses))
        << "the press reached the button";
  }
}

}  // namespace
}  // namespace ampere::testing
