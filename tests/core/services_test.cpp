// Resources, the random source, application hooks and input state.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/resources.h"
#include "tests/core/fixtures_dir.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

struct Greeting {
  std::string text;
  int times = 1;
  void Visit(Fields& f) { f("text", text)("times", times); }
};
struct Farewell {
  std::string text;
  void Visit(Fields& f) { f("text", text); }
};
// Both types are registered under these names, which the type mismatch message in the test below
// repeats.
AMPERE_RESOURCE(Greeting);
AMPERE_RESOURCE(Farewell);

// The same folder serves each kind of lookup: by path, by folder and by type alone. Failed loads
// give a null result plus an error line, so each failure is checked by both.
TEST(Resources, TypedDocumentsByPathFolderAndAnywhere) {
  TestWorld w({.assetDir = Fixtures()});
  auto g = Resources::Load<Greeting>("Docs/first");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->text, "hello");
  EXPECT_EQ(g->times, 2);
  EXPECT_EQ(Resources::Load<Greeting>("Docs/first").get(), g.get());  // loaded once

  auto all = Resources::LoadAll<Greeting>("Docs");
  ASSERT_EQ(all.size(), 2u);         // the broken one is skipped with an error line
  EXPECT_EQ(all[0]->text, "again");  // path order: "Docs/Sub/second" before "Docs/first"
  EXPECT_TRUE(w.Logged("Resources/Docs/broken.json: field \"text\": expected a string"));
  EXPECT_EQ(Resources::FindFirst<Farewell>()->text, "bye");

  // Clearing the log first means the lines found below come from the failing loads that follow.
  // "Docs/first" was already loaded as a Greeting, so the refusal must also hold for a known
  // document.
  w.ClearLog();
  EXPECT_FALSE(Resources::Load<Farewell>("Docs/first"));
  EXPECT_TRUE(w.Logged("Resources/Docs/first.json: is a Greeting, not a Farewell"));
  EXPECT_FALSE(Resources::Load<Greeting>("Docs/missing"));
  EXPECT_TRUE(w.Logged("Resources/Docs/missing.json: resource not found"));
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  // Reseeding inside the lambda makes each call start its own sequence, whatever was drawn before
  // it.
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 10));
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  Random::InitState(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int n = Random::Range(3, 6);
    // The integer range leaves out its upper bound, so Range(3, 6) gives 3, 4 or 5. The float
    // range may touch both of its ends.
    ASSERT_TRUE(n >= 3 && n < 6);
    sawMin |= n == 3;
    sawMax |= n == 5;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_TRUE(f >= -1 && f <= 1);
  }
  EXPECT_TRUE(sawMin && sawMax);
  EXPECT_EQ(Random::Range(5, 5), 5);  // an empty range answers its start
}

TEST(Application, HooksNoticesAndAddresses) {
  TestWorld w;
  int hookRuns = 0, focusLost = 0;
  // The hook is registered before any scene is open. Opening two scenes then shows that it runs
  // for the first one alone.
  Application::RunAfterFirstSceneLoad([&] { ++hookRuns; });
  Application::AddFocusListener([&](bool focused) { focusLost += focused ? 0 : 1; });
  w.OpenScene(R"({"objects": []})");
  w.OpenScene(R"({"objects": []})");
  EXPECT_EQ(hookRuns, 1);
  w->NotifyFocus(false);
  EXPECT_EQ(focusLost, 1);
  EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  // The refused file address leaves no record, so the list holds just the https one.
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  Application::SetSystemLanguageForTesting("de");
  EXPECT_EQ(Application::systemLanguage(), "German");
  Application::SetTargetFrameRate(30);
  EXPECT_NEAR(w->frameTime(), 1.0 / 30, 1e-9);
}

TEST(Input, ButtonTouchAndKeyPhasesAcrossFrames) {
  TestWorld w;
  Input& in = Input::Of(*w);
  // Pointer events take effect at the next stepped frame, so each one is followed by StepFrames
  // before the state is read. With y counted from the bottom, 1820 reads back as 100 on a screen
  // 1920 high.
  w.Down(100, 1820);
  w.StepFrames(1);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(in.mousePosition().y, 100);  // bottom-left origin
  w.Move(208, 1820);
  w.StepFrames(1);
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 108);
  // The pointer moved from x 100 to 208, and 108 of 1080 pixels is 10 hundredths of the width.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 10);  // hundredths of the screen width
  // A frame without a move turns the held touch Stationary.
  w.StepFrames(1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  w.Up();
  w.StepFrames(1);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  // The Ended touch stays readable for one frame and is dropped in the next.
  w.StepFrames(1);
  EXPECT_EQ(in.touchCount(), 0);
  // No key-up is queued, so the key stays held while its down edge lasts a single frame.
  in.Queue({InputEvent::Kind::KeyDown, {}, "s"});
  w.StepFrames(1);
  EXPECT_TRUE(in.GetKeyDown("s") && in.GetKey("s"));
  w.StepFrames(1);
  EXPECT_FALSE(in.GetKeyDown("s"));
  EXPECT_TRUE(in.GetKey("s"));
}

}  // namespace
}  // namespace ampere::testing
