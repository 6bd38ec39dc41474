#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/box_of_balls.h"
#include "tests/support/test_world.h"

namespace ampere {
namespace {

TEST(MazeLeak, NoBallPassesTheWallsOfAFastTurnedMaze) {
  // Degrees per second: the turn of the measurement (720 in 2 s) and the fastest the
  // rotating maze lets a finger turn it.
  for (float rate : {360.0f, 720.0f}) {
    SCOPED_TRACE(rate);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(testing::BoxOfBalls(2.0f, "")));
    w.StepSeconds(0.5);  // the pile settles
    Transform& maze = w.Find("Maze")->transform();
    float turned = 0;
    while (turned < 720) {
      turned += rate * Time::deltaTime();
      maze.SetEulerAngles({0, 0, std::min(turned, 720.0f)});
      w.StepFrames(1);
    }
    w.StepSeconds(0.5);
    EXPECT_EQ(testing::Escaped(w, 2.0f), 0);
  }
}

// A finger whipping round the turn maze faster than its cap: the walls turn at the cap (about
// 30 m/s at the rim) and fling no ball faster than they move (unswept walls, teleported on each
// rebuild, flung them at up to 62 m/s); a ball that still flies past the catch floor is taken by
// the world's floor, so none falls for ever with the level waiting on it.
TEST(MazeLeak, AMazeWhippedAtItsCapFlingsNoBallAway) {
  for (const char* scene : {"TurnMaze1", "TurnMaze2"}) {
    SCOPED_TRACE(scene);
    testing::TestWorld w;
    ASSERT_TRUE(w.UseSceneList() && w.OpenSceneFile(std::string("scenes/") + scene + ".json"));
    w.StepSeconds(1.5);
    w.Down(940, 960);
    float fastest = 0;
    for (int i = 1; i < 240; ++i) {
      float a = static_cast<float>(i) / 60 * 6.2831853f * 3;  // 3 turns a second
      w.Move(540 + 400 * std::cos(a), 960 + 400 * std::sin(a));
      w.StepFrames(1);
      for (Transform* parent : {w.Find("Balls") ? &w.Find("Balls")->transform() : nullptr,
                                w.Find("BallsOut") ? &w.Find("BallsOut")->transform() : nullptr})
        if (parent)
          for (Transform* ball : parent->children())
            if (auto* rb = ball->object().GetComponent<Rigidbody>())
              fastest = std::max(fastest, glm::length(rb->velocity()));
    }
    w.Up();
    w.StepSeconds(6);
    EXPECT_LT(fastest, 40.0f);
    for (const char* parent : {"Balls", "BallsOut"})
      for (Transform* ball : w.Find(parent)->transform().children())
        EXPECT_GT(ball->position().y, -20.0f) << ball->object().name() << " falls for ever";
  }
}

}  // namespace
}  // namespace ampere
