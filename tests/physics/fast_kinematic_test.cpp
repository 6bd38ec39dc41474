// Kinematic bodies that turn fast keep what they hold, whatever turns them and however long the
// frames are; bodies that still get away fall only as far as the world's floor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/box_of_balls.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// Turns its object about Z at a steady rate, as a level's behaviour turns a maze.
class Spinner : public Behaviour {
 public:
  float degreesPerSecond = 360;
  float turned = 0;
  void Update() override {
    turned += degreesPerSecond * Time::deltaTime();
    if (Rigidbody* rb = object().GetComponent<Rigidbody>()) rb->MoveRotation(math::Euler({0, 0, turned}));
  }
};
AMPERE_COMPONENT(Spinner);

TestWorldOptions Fixtures() {
  TestWorldOptions o;
  o.assetDir = std::filesystem::path(__FILE__).parent_path() / "fixtures";
  return o;
}

TEST(FastKinematic, NoBallLeavesABoxTurnedFast) {
  struct Case {
    const char* name;
    float inside;
    const char* driver;  // empty: the test turns the transform
    double frame;        // seconds
  };
  const Case cases[] = {
      {"animator, 3 x 3", 3, R"({ "type": "Animator", "controller": "anim/spin.controller.json" })",
       1.0 / 60},
      {"behaviour, 3 x 3", 3, R"({ "type": "Spinner" })", 1.0 / 60},
      {"transform, 3 x 3", 3, "", 1.0 / 60},
      {"animator, 30 fps", 3, R"({ "type": "Animator", "controller": "anim/spin.controller.json" })",
       1.0 / 30},
      {"behaviour, long frames", 3, R"({ "type": "Spinner" })", 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w(Fixtures());
    ASSERT_TRUE(w.OpenScene(BoxOfBalls(c.inside, c.driver)));
    Transform& maze = w.Find("Maze")->transform();
    float turned = 0;
    for (double t = 0; t < 2.5; t += c.frame) {
      if (!*c.driver) {
        turned += 360 * static_cast<float>(c.frame);
        maze.SetEulerAngles({0, 0, turned});
      }
      w->Step(c.frame);
    }
    // Stopped, the pile settles where the walls are.
    for (auto& comp : w.Find("Maze")->components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) b->SetEnabled(false);
    if (auto* a = w.Get<Animator>("Maze")) a->SetEnabled(false);
    w.StepSeconds(0.5);
    EXPECT_EQ(Escaped(w, c.inside), 0);
  }
}

// Hears that the world's floor took its object.
class FallListener : public Behaviour {
 public:
  static inline int heard = 0;
  void OnFellOutOfWorld() override {
    ++heard;
    EXPECT_TRUE(object().destroying());  // already on its way out: a level's count leaves it out
  }
};
AMPERE_COMPONENT(FallListener);

// A ball that rolls off the level falls 10 below its lowest collider, then is removed; the ball
// resting on the floor stays. The falling one carries a trigger, and a driven kinematic lift
// sinks away for ever meanwhile: neither drags the floor down with it.
TEST(WorldFloor, ABodyFallenBelowTheLevelIsRemoved) {
  FallListener::heard = 0;
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "objects": [
    { "name": "Floor", "position": [0, -0.1, 0], "components": [{ "type": "BoxCollider", "size": [4, 0.2, 4] }] },
    { "name": "Resting", "position": [0, 0.5, 0], "components": [
        { "type": "SphereCollider", "radius": 0.5 }, { "type": "Rigidbody" }, { "type": "FallListener" }] },
    { "name": "Lost", "position": [6, 0.5, 0], "components": [
        { "type": "SphereCollider", "radius": 0.5 }, { "type": "Rigidbody" }, { "type": "FallListener" }],
      "children": [{ "name": "Sensor", "components": [{ "type": "SphereCollider", "radius": 1, "isTrigger": true }] }] },
    { "name": "Lift", "position": [-6, 0, 0], "components": [
        { "type": "BoxCollider", "size": [1, 0.2, 1] }, { "type": "Rigidbody", "isKinematic": true }] }
  ] })"));
  Transform& lift = w.Find("Lift")->transform();
  auto step = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      lift.SetPosition(lift.position() - Vec3{0, 0.5f, 0});  // faster than anything falls
      w.StepFrames(1);
    }
  };
  step(1.2);  // 7 m down: still falling
  ASSERT_NE(w.Find("Lost"), nullptr);
  step(0.6);  // past 10.2 m
  EXPECT_EQ(w.Find("Lost"), nullptr);
  EXPECT_EQ(FallListener::heard, 1);
  EXPECT_TRUE(w.Logged("Lost fell below the world's floor"));
  w.StepSeconds(2);
  EXPECT_NE(w.Find("Resting"), nullptr);
  EXPECT_EQ(FallListener::heard, 1);
}

}  // namespace
}  // namespace ampere::testing
