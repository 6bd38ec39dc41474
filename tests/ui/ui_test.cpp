#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/world_anchor.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// Records what bound operations and pointer handlers received.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::vector<std::string> calls;
  void Plain() { calls.push_back("Plain"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Flag(bool b) { calls.push_back(b ? "Flag on" : "Flag off"); }
  void OnPointerDown(PointerEventData&) override { calls.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { calls.push_back("up"); }
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Op("Plain", &Recorder::Plain).Op("Count", &Recorder::Count).Op("Scale", &Recorder::Scale);
    t.Op("Say", &Recorder::Say).Op("Flag", &Recorder::Flag);
  }
};
AMPERE_COMPONENT(Recorder);

// A full-screen canvas with a back panel, two overlapping buttons and a pass-through label.
const char* kHud = R"({"name": "Hud", "objects": [
  {"name": "Log", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "Recorder"}]},
    {"name": "A", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "Log", "operation": "Count", "arg": 7},
        {"target": "Log", "component": "Recorder", "operation": "Scale", "arg": 2},
        {"target": "Log", "operation": "Say", "arg": "hi"},
        {"target": "Log", "operation": "Flag", "arg": true},
        {"target": "Log", "operation": "Plain"}]}]},
    {"name": "B", "components": [
      {"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Log", "operation": "Say", "arg": "B"}]}]},
    {"name": "Ghost", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [1080, 200]},
      {"type": "Text", "text": "pass", "raycastTarget": false}]}
  ]}
]})";

std::vector<std::string>& LogOf(TestWorld& w) { return w.Get<Recorder>("Log")->calls; }

TEST(UiEvents, PressesReachTheTopMostElementAndItsBindingsWithTheirArguments) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kHud));
  w.StepFrames(1);
  // Centre of A (script coordinates: top-left origin): 540, 960. B overlaps A's right part.
  w.Tap(440, 960);
  w.StepFrames(2);
  EXPECT_EQ(LogOf(w), (std::vector<std::string>{"Count 7", "Scale 2.000000", "Say hi", "Flag on", "Plain"}));
  LogOf(w).clear();
  w.Tap(700, 960);  // A and B both hold this point; B is drawn later, so it is on top
  w.StepFrames(2);
  EXPECT_EQ(LogOf(w), (std::vector<std::string>{"Say B"}));
  EventSystem* events = w->GetSystem<EventSystem>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->currentSelectedGameObject(), w.Find("Canvas/B"));

  // The label catches nothing: a press there is the world's, and selection is cleared.
  LogOf(w).clear();
  w.Down(540, 1920 - 1560);
  w.StepFrames(1);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  w.Up();
  w.StepFrames(1);

  // The panel's own pointer handlers see down and up.
  auto& panel = w.Get<Recorder>("Canvas/Panel")->calls;
  w.Down(100, 1800);
  w.StepFrames(1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  w.Up();
  w.StepFrames(1);
  EXPECT_EQ(panel, (std::vector<std::string>{"down", "up"}));
}

TEST(UiEvents, ClickOnAPathPressesLikeATapAndReleasingElsewhereCancels) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kHud));
  ASSERT_TRUE(w.PlayScript("click Canvas/B\n", 0.1));
  EXPECT_EQ(LogOf(w), (std::vector<std::string>{"Say B"}));
  LogOf(w).clear();
  EXPECT_FALSE(w.PlayScript("click Canvas/Nothing\n", 0.1));

  // Down on A, up outside it: no click.
  w.Down(440, 960);
  w.StepFrames(1);
  w.Move(100, 100);
  w.StepFrames(1);
  w.Up();
  w.StepFrames(1);
  EXPECT_TRUE(LogOf(w).empty());
  // A control that is not interactable swallows the press without calling.
  w.Get<Button>("Canvas/A")->interactable = false;
  w.Tap(440, 960);
  w.StepFrames(2);
  EXPECT_TRUE(LogOf(w).empty());
}

TEST(UiEvents, BadBindingsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* binding;
    const char* message;
  } cases[] = {
      {R"({"target": "Log", "operation": "Nope"})", "has an operation \"Nope\""},
      {R"({"target": "Log", "operation": "Count", "arg": "x"})", "takes int argument, given string"},
      {R"({"target": "Log", "operation": "Plain", "arg": 1})", "takes no argument"},
      {R"({"target": "Log", "operation": "Count"})", "takes int argument"},
      {R"({"target": "Missing", "operation": "Plain"})", "Missing"},
      {R"({"target": "Log", "component": "Text", "operation": "Plain"})", "has no Text"},
      {R"({"target": "Log", "component": "Object", "operation": "SetActive", "arg": 1})", "takes a bool"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    std::string scene = std::string(R"({"objects": [{"name": "Log", "components": [{"type": "Recorder"}]},
      {"name": "Btn", "components": [{"type": "Button", "onClick": [)") +
                        c.binding + "]}]}]}";
    std::string error;
    EXPECT_FALSE(SceneLoader::Of(*w).OpenSceneFromString(scene, "bind.json", &error)) << c.binding;
    EXPECT_NE(error.find("onClick[0]"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(UiLayout, AnchorsScaleWithTheScreenAndTransformMovesStick) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                      "pivot": [0.5, 1], "sizeDelta": [-40, 200]}],
       "children": [{"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5],
                     "anchorMax": [1, 0.5], "pivot": [1, 0.5], "anchoredPosition": [-10, 0], "sizeDelta": [100, 100]}]}]}]}]})"));
  auto* top = w.Get<RectTransform>("C/Top");
  auto* icon = w.Get<RectTransform>("C/Top/Icon");
  EXPECT_EQ(top->worldRect(), (Rect{20, 1720, 1040, 200}));
  EXPECT_EQ(icon->worldRect(), (Rect{950, 1770, 100, 100}));

  // Half the reference resolution: everything halves.
  Input::Of(*w).SetScreenSize(540, 960);
  EXPECT_FLOAT_EQ(w.Get<Canvas>("C")->scaleFactor(), 0.5f);
  EXPECT_EQ(top->worldRect(), (Rect{10, 860, 520, 100}));

  // A move of the transform (a tween) is kept as the new anchored position.
  Input::Of(*w).SetScreenSize(1080, 1920);
  icon->Sync();
  icon->transform().SetLocalPosition(icon->transform().localPosition() + Vec3(-100, 0, 0));
  EXPECT_EQ(icon->anchoredPosition(), Vec2(-110, 0));
  EXPECT_EQ(icon->worldRect(), (Rect{850, 1770, 100, 100}));
}

// A label hung under a scaled scene object sits over that object as the camera sees it, at the
// screen's scale rather than the object's, and follows a change of screen size.
TEST(UiLayout, AWorldAnchoredLabelSitsOverItsObject) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -12], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Gate", "position": [1, 2, 0], "scale": [2, 0.5, 2], "children": [
      {"name": "Label", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Tag", "components": [{"type": "RectTransform", "sizeDelta": [100, 60]},
                                       {"type": "WorldAnchor", "target": "/Gate", "offset": [0, 0.5, 0]}]}]}]}]})"));
  for (Vec2 screen : {Vec2(1080, 1920), Vec2(540, 960)}) {
    SCOPED_TRACE(screen.x);
    Input::Of(*w).SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    w.StepFrames(2);
    Vec3 at = Camera::main()->WorldToScreenPoint({1, 2.5f, 0});
    Rect r = w.Get<RectTransform>("Gate/Label/Tag")->worldRect();
    EXPECT_NEAR(r.center().x, at.x, 0.5f);
    EXPECT_NEAR(r.center().y, at.y, 0.5f);
    EXPECT_NEAR(r.width, 100 * screen.x / 1080, 0.5f);
    EXPECT_NEAR(r.height, 60 * screen.x / 1080, 0.5f);
  }
}

// Area of the filled part, in the unit square.
float FilledArea(const Image& img) {
  auto t = img.FilledTriangles();
  float area = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

TEST(UiImage, FillCoversTheGivenShareFromItsOrigin) {
  Image img;
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
    for (float amount : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
      img.fillMethod = m;
      img.fillAmount = amount;
      // The radial fan is exact at multiples of 1/8 (square corners); close elsewhere.
      EXPECT_NEAR(FilledArea(img), amount, m == FillMethod::Radial360 ? 0.02 : 1e-6)
          << int(m) << " " << amount;
    }
  // Horizontal from the right starts at x = 1; vertical from the top at y = 1.
  img.fillMethod = FillMethod::Horizontal;
  img.fillOrigin = FillOrigin::Right;
  img.fillAmount = 0.3f;
  for (Vec2 p : img.FilledTriangles()) EXPECT_GE(p.x, 0.7f - 1e-6f);
  // Radial from the top, clockwise, a quarter: the upper right quadrant.
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = FillOrigin::Top;
  img.fillAmount = 0.25f;
  for (Vec2 p : img.FilledTriangles()) {
    EXPECT_GE(p.x, 0.5f - 1e-5f);
    EXPECT_GE(p.y, 0.5f - 1e-5f);
  }
}

TEST(UiSlider, ValueIsClampedDrivesTheFillAndReportsChanges) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "Log", "components": [{"type": "Recorder"}]},
    {"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "S", "components": [{"type": "RectTransform", "sizeDelta": [1000, 100]}, {"type": "Image"},
        {"type": "Slider", "minValue": 10, "maxValue": 20, "value": 12.5, "fillRect": "C/S/Fill",
         "onValueChanged": [{"target": "Log", "operation": "Scale"}]}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]}, {"type": "Image"}]}]}]}]})"));
  auto* s = w.Get<Slider>("C/S");
  auto* fill = w.Get<RectTransform>("C/S/Fill");
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  s->SetValue(99);
  EXPECT_FLOAT_EQ(s->value(), 20);
  s->SetValue(-5);
  EXPECT_FLOAT_EQ(s->value(), 10);
  s->wholeNumbers = true;
  s->SetValue(13.6f);
  EXPECT_FLOAT_EQ(s->value(), 14);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.4f);
  EXPECT_EQ(w.Get<Recorder>("Log")->calls.back(), "Scale 14.000000");
  // Pressing at three quarters of the track sets the value there.
  s->wholeNumbers = false;
  w.Tap(40 + 750, 960);
  w.StepFrames(2);
  EXPECT_NEAR(s->value(), 17.5f, 0.01f);
}

TEST(UiText, WrapsAtTheRectangleAndAlignsInIt) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "T", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]},
                                 {"type": "Text", "text": "one two three four five six", "fontSize": 48}]}]}]})"));
  auto* t = w.Get<Text>("C/T");
  ASSERT_FALSE(t->fontOrDefault().glyphs.empty()) << "the shipped font did not load";
  auto bounds = [&] {
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& q : t->LayoutQuads()) {
      lo = glm::min(lo, q.min);
      hi = glm::max(hi, q.max);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  };
  Rect centred = bounds();
  EXPECT_LE(centred.width, 400.5f);
  EXPECT_GT(centred.height, 48 * 1.5f);  // more than one line
  EXPECT_NEAR(centred.center().x, 0, 20);
  EXPECT_NEAR(centred.center().y, 0, 20);
  t->alignment = TextAlignment::UpperLeft;
  Rect upper = bounds();
  EXPECT_NEAR(upper.x, -200, 6);
  EXPECT_NEAR(upper.max().y, 150, 16);
  // Best fit shrinks a long line into one that fits.
  t->wrap = false;
  t->bestFit = true;
  float used = 0;
  t->LayoutQuads(&used);
  EXPECT_LT(used, 48);
  EXPECT_LE(bounds().width, 400.5f);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

TEST(UiDemo, TheDemoButtonChangesTheLabel) {
  TestWorld w;
  ASSERT_TRUE(w.OpenSceneFile("scenes/demo.json"));
  EXPECT_TRUE(w.Errors().empty()) << w.Errors().front();
  ASSERT_TRUE(w.PlayScript("wait 0.2\nclick HUD/Button\n", 0.2));
  EXPECT_EQ(w.Get<Text>("HUD/Label")->text, "Charged!");
  EXPECT_FLOAT_EQ(w.Get<Image>("HUD/Charge")->fillAmount, 1);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

TEST(UiScroll, DraggingMovesTheContentWithinTheViewAndMasksClipPresses) {
  TestWorld w;
  // A 600-high view at the screen's centre over a 1500-high list starting at its top.
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "Log", "components": [{"type": "Recorder"}]},
    {"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}, {"type": "Image"},
                                     {"type": "RectMask2D"}, {"type": "ScrollRect", "content": "C/View/List"}],
       "children": [{"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                     "pivot": [0.5, 1], "sizeDelta": [0, 1500]}],
         "children": [{"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                         "pivot": [0.5, 1], "anchoredPosition": [0, -1000], "sizeDelta": [600, 100]}, {"type": "Image"},
                         {"type": "Button", "onClick": [{"target": "Log", "operation": "Plain"}]}]}]}]}]}]})"));
  auto* scroll = w.Get<ScrollRect>("C/View");
  auto* list = w.Get<RectTransform>("C/View/List");
  auto* row = w.Get<RectTransform>("C/View/List/Row");
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // The row sits below the view: hidden by the mask, a press there reaches nothing.
  Vec2 rowCentre = row->worldRect().center();
  EXPECT_LT(rowCentre.y, 960 - 300);
  EXPECT_EQ(w->GetSystem<EventSystem>()->Raycast(rowCentre), nullptr);

  // Drag up by 500 pixels: the list follows, and the release is no click.
  w.Down(540, 960);
  w.StepFrames(1);
  for (int i = 1; i <= 5; ++i) {
    w.Move(540, 960 - 100 * i);
    w.StepFrames(1);
  }
  w.Up();
  w.StepFrames(1);
  EXPECT_NEAR(list->anchoredPosition().y, 500, 1);
  EXPECT_TRUE(w.Get<Recorder>("Log")->calls.empty());
  // The row is in view now and can be pressed.
  w.Tap(540, 1920 - row->worldRect().center().y);
  w.StepFrames(2);
  EXPECT_EQ(w.Get<Recorder>("Log")->calls, std::vector<std::string>{"Plain"});
  // Scrolling past the end stops at it.
  scroll->ScrollBy({0, 5000});
  EXPECT_NEAR(list->anchoredPosition().y, 900, 1);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(list->anchoredPosition().y, 0, 1);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// Reads its own transform at start, as game code does with UI markers.
class ReadsY : public Behaviour {
 public:
  float seen = -1;
  void Start() override { seen = transform().localPosition().y; }
};
AMPERE_COMPONENT(ReadsY);

// Moves its anchors late in the frame, as a script or tween finishing its step would.
class ReanchorsLate : public Behaviour {
 public:
  void LateUpdate() override {
    auto* rt = object().GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
  }
};
AMPERE_COMPONENT(ReanchorsLate);

// The interface is laid out once a frame after the late steps, headless as in the window: what
// a frame changed is in the transforms before anything draws or reads them.
TEST(UiLayout, LaidOutInItsPhaseAfterTheLateSteps) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Needle", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                       "anchoredPosition": [0, -100]}, {"type": "ReanchorsLate"}]}]}]})"));
  Transform& needle = w.Find("C/Needle")->transform();
  EXPECT_FLOAT_EQ(needle.localPosition().y, 960 - 100);
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(needle.localPosition().y, -960 - 100) << "laid out in the frame that moved the anchors";
}

TEST(UiLayout, TransformsAreLaidOutBeforeGameCodeReadsThem) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Needle", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                       "anchoredPosition": [0, -100]}, {"type": "ReadsY"}]}]}]})"));
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(w.Get<ReadsY>("C/Needle")->seen, 960 - 100);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

TEST(UiEvents, CanvasGroupsStopInteractionOrLetPressesThrough) {
  struct Case {
    const char* group;
    std::vector<std::string> calls;
    bool overUi;
  } cases[] = {
      {R"({"type": "CanvasGroup"})", {"Say B"}, true},
      {R"({"type": "CanvasGroup", "interactable": false})", {}, true},
      {R"({"type": "CanvasGroup", "blocksRaycasts": false})", {}, false},
  };
  for (const Case& c : cases) {
    TestWorld w;
    std::string scene = R"({"objects": [{"name": "Log", "components": [{"type": "Recorder"}]},
      {"name": "C", "components": [{"type": "Canvas"}, )" +
                        std::string(c.group) + R"(], "children": [
        {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Log", "operation": "Say", "arg": "B"}]}]}]}]})";
    ASSERT_TRUE(w.OpenScene(scene));
    w.Down(540, 960);
    w.StepFrames(1);
    EXPECT_EQ(w->GetSystem<EventSystem>()->IsPointerOverGameObject(), c.overUi) << c.group;
    w.Up();
    w.StepFrames(1);
    EXPECT_EQ(w.Get<Recorder>("Log")->calls, c.calls) << c.group;
  }
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// What the interface shows while things move: a pressed button squashed and springing back, a
// panel popping in, a counter ticking up; while the elements themselves stay where they are.
TEST(UiMotion, PressSquashesPopGrowsAndCountersTickWithoutMovingAnything) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
                                  {"type": "Button"}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
                                                     {"type": "Image"}, {"type": "UiPop"}]},
    {"name": "Coins", "components": [{"type": "RectTransform", "anchoredPosition": [0, 600]}, {"type": "Text", "text": "0", "tickNumbers": true}]}
  ]}]})"));
  w.StepFrames(1);
  auto motionOf = [&](const std::string& path) {
    for (const UiDrawItem& item : CollectUi(w.world()))
      if (&item.component->object() == w.Find(path)) return item.motion;
    return UiMotion{-1};
  };
  Rect before = w.Get<RectTransform>("Canvas/Go")->screenRect();
  w.Down(540, 960);
  w.StepFrames(1);
  EXPECT_NEAR(motionOf("Canvas/Go").scale, 0.92f, 1e-4) << "squashed while held";
  EXPECT_EQ(w.Get<RectTransform>("Canvas/Go")->screenRect(), before) << "presses and layout see it in place";
  w.Up();
  w.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(motionOf("Canvas/Go").scale, 1) << "back at rest";

  w.Find("Canvas/Panel")->SetActive(true);
  w.StepFrames(1);
  UiMotion start = motionOf("Canvas/Panel");
  EXPECT_LT(start.scale, 0.75f);
  EXPECT_LT(start.alpha, 1);
  w.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(motionOf("Canvas/Panel").scale, 1);

  Text* coins = w.Get<Text>("Canvas/Coins");
  EXPECT_EQ(coins->DrawnText(w->unscaledTime()), "0");
  coins->SetText("500");
  double t0 = w->unscaledTime();
  EXPECT_EQ(coins->DrawnText(t0), "0") << "the next frame drawn starts the count from the old value";
  long long mid = std::stoll(coins->DrawnText(t0 + 0.2));
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 500);
  EXPECT_EQ(coins->DrawnText(t0 + 0.7), "500");
  EXPECT_EQ(coins->text, "500") << "game code reads the real value at once";
}

}  // namespace
}  // namespace ampere::testing
