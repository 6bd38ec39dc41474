// The advert overlay the window shows: countdown, close earns, skip does not, once only.
#include <gtest/gtest.h>

#include "services/publisher/ad_overlay.h"
#include "tests/support/test_world.h"

namespace ampere::services {
namespace {

using ampere::testing::TestWorld;

// A row's expectedResult is compared only when the callback ran, so its value carries no meaning
// in the row that expects zero calls.
struct Case {
  AdRequest::Kind kind;
  const char* press;       // the control pressed, after `wait` seconds
  double wait;
  int expectedCalls;
  bool expectedResult;
};

TEST(AdOverlay, CountdownThenCloseEarnsAndSkipDoesNot) {
  const Case cases[] = {
      {AdRequest::Kind::Rewarded, "Close", 1, 0, false},   // the close control is not there yet
      {AdRequest::Kind::Rewarded, "Close", 5.5, 1, true},
      {AdRequest::Kind::Rewarded, "Skip", 1, 1, false},
      {AdRequest::Kind::Interstitial, "Skip", 1, 1, true},  // an interstitial always goes on
      {AdRequest::Kind::Interstitial, "Close", 5.5, 1, true},
  };
  for (const auto& c : cases) {
    // Each row gets its own world, so the overlay that the first row leaves open cannot meet the
    // next row's clicks.
    TestWorld w;
    w.OpenScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    int calls = 0;
    bool result = false;
    ASSERT_TRUE(ShowAdOverlay({c.kind, "LevelFailed"}, [&](bool r) {
      ++calls;
      result = r;
    }));
    // The two waits bracket the countdown: after 1 second it is still running, after 5.5 seconds
    // it is over.
    w.StepSeconds(c.wait);
    w.PlayScript(std::string("click AdOverlay/") + c.press + "\n", 0.2);
    EXPECT_EQ(calls, c.expectedCalls) << c.press << " after " << c.wait;
    if (calls) {
      EXPECT_EQ(result, c.expectedResult) << c.press;
      EXPECT_EQ(w.Find("AdOverlay"), nullptr) << "the overlay closes";
    }
    w.PlayScript(std::string("click AdOverlay/") + c.press + "\n", 0.2);  // gone: nothing twice
    // The bound is at most one, not exactly one, because the early Close press has produced no
    // call at all.
    EXPECT_LE(calls, 1);
  }
}

TEST(AdOverlay, SlowMotionDoesNotStretchTheCountdownAndASceneChangeKeepsIt) {
  TestWorld w;
  w.OpenScene(R"({"objects": []})");
  bool earned = false;
  ShowAdOverlay({AdRequest::Kind::Rewarded, "Skip Level"}, [&](bool r) { earned = r; });
  // At this scale 5.2 seconds of play amount to about 1.04 scaled seconds, so a countdown on
  // scaled time would still be running when Close is looked up below.
  w->SetTimeScale(0.2f);
  w.OpenScene(R"({"objects": [{"name": "Other"}]})");
  w.StepSeconds(5.2);
  ASSERT_NE(w.Find("AdOverlay/Close"), nullptr);
  EXPECT_TRUE(w.Find("AdOverlay/Close")->activeSelf());
  EXPECT_EQ(w.Get<Text>("AdOverlay/Countdown")->text, "Reward earned!");
  w.Get<AdOverlay>("AdOverlay")->Close();
  w.StepFrames(1);
  EXPECT_TRUE(earned);
}

}  // namespace
}  // namespace ampere::services
