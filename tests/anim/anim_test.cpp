/*
 * Runs an Animator in a small test world and checks what its controller does to the scene over
 * time. The tests load a card with a badge child, set parameters or triggers, step the world, then
 * read back the state name, transforms, image values and the counts kept by Counter. The
 * controller and its clips come from the fixtures directory, so the expected numbers here depend
 * on those files.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// Receives the clip's events. Describe publishes the two methods under the names that the events
// use, and the totals show how often they ran.
class Counter : public Behaviour {
 public:
  int total = 0;
  int done = 0;
  void Count(int n) { total += n; }
  void Done() { ++done; }
  static void Describe(TypeBuilder<Counter>& t) { t.Op("Count", &Counter::Count).Op("Done", &Counter::Done); }
};
AMPERE_COMPONENT(Counter);

// Counter sits on the same object as the Animator, where the events look for their operations;
// Badge gives the clip a child to switch and an Image to animate.
const char* kScene = R"({"objects": [{"name": "Card", "components": [{"type": "Counter"},
  {"type": "Animator", "controller": "anim/card.controller.json"}],
  "children": [{"name": "Badge", "components": [{"type": "Image"}]}]}]})";

TestWorldOptions Fixtures() {
  TestWorldOptions o;
  o.assetDir = std::filesystem::path(__FILE__).parent_path() / "fixtures";
  return o;
}

TEST(Animator, TriggerPlaysAClipWithEventsThenExitTimeReturns) {
  TestWorld w(Fixtures());
  ASSERT_TRUE(w.OpenScene(kScene));
  auto* a = w.Get<Animator>("Card");
  auto* counter = w.Get<Counter>("Card");
  Object* badge = w.Find("Card/Badge");
  w.StepSeconds(0.5);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_NEAR(w.Find("Card")->transform().localPosition().y, 1, 0.1);  // the idle bob, half way up
  a->SetTrigger("play");
  w.StepFrames(1);
  EXPECT_EQ(a->currentStateName(), "Pop");
  EXPECT_FALSE(badge->activeSelf());
  // About 0.6 s into the clip the badge is back on, and its fill and alpha are both near 0.6.
  w.StepSeconds(0.6);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(counter->total, 5);
  EXPECT_NEAR(badge->GetComponent<Image>()->fillAmount, 0.6f, 0.05f);
  EXPECT_NEAR(badge->GetComponent<Image>()->color.a, 0.6f, 0.05f);
  EXPECT_NEAR(w.Find("Card")->transform().localScale().x, 2.2f, 0.1f);
  // Now about 1.1 s after the trigger, past the clip's end event and its exit time.
  w.StepSeconds(0.5);
  EXPECT_EQ(counter->done, 1);
  EXPECT_EQ(a->currentStateName(), "Idle");  // exit time reached, and the trigger was spent
  // A trigger that was not used up would start Pop again during this extra half second.
  w.StepSeconds(0.5);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(counter->total, 5);
}

TEST(Animator, ParametersOfEachKindDriveTransitions) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    const char* state;
  } cases[] = {
      {"bool", [](Animator& a) { a.SetBool("scale", true); }, "Big"},
      {"int", [](Animator& a) { a.SetInteger("level", 3); }, "Third"},
      {"int not matching", [](Animator& a) { a.SetInteger("level", 2); }, "Idle"},
      {"float from any state", [](Animator& a) { a.SetFloat("heat", 0.95f); }, "Hot"},
  };
  // A new world for each case keeps one case's parameters from steering the next.
  for (const Case& c : cases) {
    TestWorld w(Fixtures());
    ASSERT_TRUE(w.OpenScene(kScene));
    auto* a = w.Get<Animator>("Card");
    w.StepFrames(1);
    c.set(*a);
    // One frame has to be enough for the transition to be taken.
    w.StepFrames(1);
    EXPECT_EQ(a->currentStateName(), c.state) << c.name;
  }
}

TEST(Animator, SpeedScalesPlaybackAndDisablingFreezes) {
  TestWorld w(Fixtures());
  ASSERT_TRUE(w.OpenScene(kScene));
  auto* a = w.Get<Animator>("Card");
  a->speed = 2;
  // 0.25 s of world time at speed 2 is 0.5 s of state time.
  w.StepSeconds(0.25);
  EXPECT_NEAR(a->stateTime(), 0.5f, 0.05f);
  a->SetEnabled(false);
  float y = w.Find("Card")->transform().localPosition().y;
  // Set while the animator is disabled: nothing may move for a second, but the trigger must be
  // kept, as the first frame after enabling enters Pop.
  a->SetTrigger("play");
  w.StepSeconds(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(w.Find("Card")->transform().localPosition().y, y);
  a->SetEnabled(true);
  w.StepFrames(1);
  EXPECT_EQ(a->currentStateName(), "Pop");
}

TEST(Animator, EventsNamingAMissingOperationFailTheLoad) {
  TestWorld w(Fixtures());
  std::string error;
  // The same controller without a Counter on the object, so nothing offers the operation its event
  // names. The loader is called directly to get at the error text.
  EXPECT_FALSE(SceneLoader::Of(*w).OpenSceneFromString(R"({"objects": [{"name": "Card", "components": [
    {"type": "Animator", "controller": "anim/card.controller.json"}]}]})",
                                                       "bad.json", &error));
  EXPECT_NE(error.find("\"Count\""), std::string::npos) << error;
}

}  // namespace
}  // namespace ampere::testing
