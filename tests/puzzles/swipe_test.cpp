#include "platform/swipe.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace ampere {
namespace {

TEST(Swipe, TheLongerAxisDecidesPastTheMinimumDistance) {
  struct Case {
    Vec2 to;
    const char* direction;
  };
  // From (500, 500) in screen pixels (y up), with a 60-pixel minimum.
  const Case cases[] = {
      {{600, 500}, "Right"}, {{400, 500}, "Left"},  {{500, 600}, "Up"}, {{500, 400}, "Down"},
      {{559, 500}, ""},      {{560, 500}, "Right"}, {{540, 540}, ""},   {{580, 560}, "Right"},
      {{560, 580}, "Up"},    {{420, 380}, "Down"},  {{600, 600}, ""},   {{500, 500}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifySwipe({500, 500}, c.to, 60), c.direction) << c.to.x << "," << c.to.y;
}

// A detector in a scene hears the script's swipes as a finger makes them, one per swipe and
// on its release; a press and release in place, or a short nudge, is no swipe.
TEST(Swipe, ScriptSwipesReachTheListener) {
  testing::TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "name": "S", "objects": [
    { "name": "Swipes", "components": [{ "type": "SwipeListener" }] } ] })"));
  auto* listener = w.Get<SwipeListener>("Swipes");
  ASSERT_NE(listener, nullptr);
  std::vector<std::string> heard;
  int id = listener->AddSwipeHandler([&](const std::string& d) { heard.push_back(d); });
  ASSERT_TRUE(w.PlayScript(
      "swipe left\nswipe up\ntap 500 500\ndrag 500 500 530 520 0.2\nswipe right\nswipe down\n", 0.1));
  EXPECT_EQ(heard, (std::vector<std::string>{"Left", "Up", "Right", "Down"}));
  listener->RemoveSwipeHandler(id);
  ASSERT_TRUE(w.PlayScript("swipe left\n", 0.1));
  EXPECT_EQ(heard.size(), 4u) << "a removed handler hears nothing";
}

}  // namespace
}  // namespace ampere
