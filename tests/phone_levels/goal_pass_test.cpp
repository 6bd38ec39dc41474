// The camera's pass from the goal to the phone at a level's start: where it stands, that the
// press that skips it does nothing else, and that a retry goes straight to play.
#include "game/phone_levels/goal_pass.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/drift.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

using testing::TestWorld;

void ExpectAt(Vec3 p, Vec3 expected, const char* when) {
  EXPECT_NEAR(glm::distance(p, expected), 0, 1e-3f) << when << ": at " << p.x << ", " << p.y << ", " << p.z;
}

// With a follow that puts the camera back each frame and without one, the pass opens on the goal
// (seen from as far as play sees the phone, mid-screen, plus the offset), glides back, and leaves
// the camera where play has it.
TEST(GoalPass, OpensOnTheGoalAndEndsWherePlayHasTheCamera) {
  struct Case {
    const char* name;
    std::string follow;
  } cases[] = {{"follow", R"(, { "type": "CameraFollow", "player": "Phone" })"}, {"bare camera", ""}};
  const Vec3 home{0, 9, -5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(R"({ "name": "G", "objects": [
      { "name": "Phone", "position": [-2, 0, 0] },
      { "name": "Goal", "position": [6, 0, 10] },
      { "name": "Cam", "tag": "MainCamera", "position": [0, 9, -5], "components": [{ "type": "Camera" })" +
                            c.follow + R"(] },
      { "name": "Pass", "components": [{ "type": "GoalPass", "goal": "Goal", "player": "Phone",
                                         "offset": [0, 1, 0], "hold": 1, "glide": 1 }] } ] })"));
    Transform& cam = w.Find("Cam")->transform();
    w.StepFrames(1);
    ExpectAt(cam.position(), home + Vec3(6, -8, 10), "first frame");
    w.StepSeconds(0.9);
    ExpectAt(cam.position(), home + Vec3(6, -8, 10), "still holding");
    w.StepSeconds(0.6);
    Vec3 mid = cam.position();
    EXPECT_GT(mid.z, home.z + 0.5f);
    EXPECT_LT(mid.z, home.z + 9.5f) << "on its way back";
    w.StepSeconds(0.6);
    EXPECT_FALSE(w.Get<GoalPass>("Pass")->running());
    ExpectAt(cam.position(), home, "after the pass");
    w.StepFrames(3);
    ExpectAt(cam.position(), home, "and after");
  }
}

// Level17 opens with its pass (its charger sits under the HUD's buttons). Whether the skipping
// press is a tap or held, it neither starts the level nor sets the carrier driving; the next tap
// does both. A retry after a fail has no pass.
TEST(GoalPass, TheSkippingPressDoesNothingElseAndARetryHasNoPass) {
  struct Case {
    const char* name;
    bool retry;
    int heldFrames;  // the first press: held this many frames
  } cases[] = {{"tap", false, 1}, {"held press", false, 30}, {"retry", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    ASSERT_TRUE(w.UseSceneList());
    if (c.retry) Prefs::SetInt("missiontype", 1);
    ASSERT_TRUE(w.OpenSceneFile("scenes/Level17.json"));
    w.StepFrames(2);
    GoalPass& pass = *w.Get<GoalPass>("GoalPass");
    Drift& carrier = *w.Get<Drift>("Carrier");
    Transform& cam = w.Find("Main Camera")->transform();
    Vec3 goal = w.Find("Charger")->transform().position();
    EXPECT_EQ(pass.running(), !c.retry);
    EXPECT_EQ(cam.position().x > goal.x - 1, !c.retry)
        << "the first frames show the goal, play the carrier at x 0";

    w.Down(540, 1200);
    w.StepFrames(c.heldFrames);
    w.Up();
    w.StepFrames(2);
    EXPECT_FALSE(pass.running());
    EXPECT_EQ(UIManager::instance->startgame, c.retry);
    EXPECT_EQ(carrier.start, c.retry);
    if (c.retry) continue;

    w.Tap(540, 1200);
    EXPECT_TRUE(UIManager::instance->startgame);
    EXPECT_TRUE(carrier.start) << "the next tap plays";
  }
}

}  // namespace
}  // namespace ampere::game
