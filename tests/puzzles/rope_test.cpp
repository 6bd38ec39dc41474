// Rope levels: a swipe cuts the rope it crosses however fast the finger moves, and on a level of
// several phones only the last one to reach its charger wins.
#include <gtest/gtest.h>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/puzzles/rope_manager.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

using testing::TestWorld;

bool Open(TestWorld& w, const std::string& scene) {
  return w.UseSceneList() && w.OpenSceneFile("scenes/" + scene + ".json");
}

// A horizontal swipe at script height `y` from x0 to x1, one pointer move per frame of `step` px.
void Swipe(TestWorld& w, float y, float x0, float x1, float step) {
  w.Down(x0, y);
  w.StepFrames(1);
  for (float x = x0 + step; x < x1; x += step) {
    w.Move(x, y);
    w.StepFrames(1);
  }
  w.Move(x1, y);
  w.StepFrames(1);
  w.Up();
  w.StepFrames(1);
}

TEST(RopeCut, ASwipeCutsTheRopeItCrossesAtAnySpeed) {
  struct Case {
    const char* name;
    float y, step;
    bool cuts;
  } cases[] = {
      // 800 px in one frame: neither end of the move is near the rope, only the path between.
      {"a flick", 700, 800, true},
      {"a slow swipe", 700, 12, true},
      {"a swipe below the phone, over nothing", 1300, 40, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    ASSERT_TRUE(Open(w, "RopeCut1"));
    // Wait for the swing to pass the middle, so that the rope is near the middle of the screen.
    w.StepSeconds(1.5);
    Object* phone = w.Find("Phone");
    ASSERT_TRUE(phone && w.Find("Rope"));
    Swipe(w, c.y, 140, 940, c.step);
    EXPECT_EQ(w.Find("Rope") == nullptr, c.cuts);
    float y = phone->transform().position().y;
    w.StepSeconds(0.3);
    EXPECT_EQ(phone->transform().position().y < y - 0.2f, c.cuts) << "a released phone falls";
  }
}

TEST(RopeCut, OnlyTheLastPhoneToReachItsChargerWins) {
  TestWorld w;
  ASSERT_TRUE(Open(w, "RopeCut3"));
  auto* ropes = w.Get<RopeManager>("Stage/Ropes");
  ASSERT_TRUE(ropes);
  EXPECT_EQ(ropes->winCount, 3);
  auto charging = [&](const char* phone) {
    return w.Find(std::string(phone) + "/Full")->activeInHierarchy();
  };
  auto until = [&](double t) { w.StepUntil([&] { return w.world().time() >= t; }); };
  until(1);
  Swipe(w, 544, 100, 300, 40);  // the left phone's rope
  until(1.5);
  Swipe(w, 544, 780, 1000, 40);  // the right one's
  // The middle phone swings: cut it as it comes back over its charger.
  until(3.7);
  EXPECT_EQ(ropes->winCount, 1);
  EXPECT_TRUE(charging("PhoneLeft"));
  EXPECT_TRUE(charging("PhoneRight"));
  EXPECT_FALSE(charging("PhoneMiddle"));
  Swipe(w, 600, 400, 680, 70);
  w.StepSeconds(1.5);
  EXPECT_TRUE(charging("PhoneMiddle"));
  EXPECT_FALSE(UIManager::instance->winEvent) << "the win comes 2.5 s after the last phone";
  w.StepSeconds(2.5);
  EXPECT_EQ(ropes->winCount, -10);
  EXPECT_TRUE(UIManager::instance->winEvent);
}

// A phone that lands on the floor loses the level, and a plug it reaches afterwards (a bounce)
// does not win it.
TEST(RopeCut, APhoneThatMissesEndsTheLevelAndIsNotCaughtAfterwards) {
  TestWorld w;
  ASSERT_TRUE(Open(w, "RopeCut1"));
  w.StepFrames(2);
  Destroy(w.Find("Rope"));
  w.StepFrames(1);
  Object* phone = w.Find("Phone");
  phone->transform().SetPosition({-2, -4.7f, 0});  // on the floor, away from the charger
  w.StepSeconds(0.2);
  EXPECT_TRUE(UIManager::instance->callFail);
  phone->transform().SetPosition({0.85f, -4, 0});  // into the plug
  w.StepSeconds(2);
  EXPECT_EQ(w.Get<RopeManager>("Stage/Ropes")->winCount, 1);
  EXPECT_FALSE(w.Find("Phone/Full")->activeInHierarchy());
  EXPECT_FALSE(UIManager::instance->winEvent);
}

}  // namespace
}  // namespace ampere::game
