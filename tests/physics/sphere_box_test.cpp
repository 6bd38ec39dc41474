// Balls against boxes: a ball whose centre ends inside a box (a wall turned onto it, a fast
// frame) is pushed out through the nearest face and never falls through.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

TEST(SphereBox, ACentreInsideABoxIsPushedOutThroughTheNearestFace) {
  struct Case {
    const char* name;
    float tilt;   // degrees about z
    bool onBody;  // the box is a child of a kinematic body (as a maze's walls are)
    float depth;  // how far below the top face the ball's centre starts
  };
  const Case cases[] = {
      {"static floor", 0, false, 0.1f},
      {"static floor, deep", 0, false, 0.4f},
      {"tilted floor", 20, false, 0.1f},
      {"wall on a kinematic body", 0, true, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    World& w = tw.world();
    // A floor 2 thick whose top face passes through the origin.
    Object* holder = Make(w, "Holder", {0, 0, 0});
    holder->transform().SetEulerAngles({0, 0, c.tilt});
    Object* floor = c.onBody ? Make(w, "Floor", {0, 0, 0}, &holder->transform()) : holder;
    if (c.onBody) holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box(floor, {20, 2, 20});
    floor->GetComponent<BoxCollider>()->SetCenter({0, -1, 0});
    Transform& frame = floor->transform();
    Object* ball = Make(w, "Ball", frame.TransformPoint({0, -c.depth, 0}));
    Ball(ball, 0.25f);
    ball->AddComponent<Rigidbody>();
    float lowest = 1e9f;
    for (int i = 0; i < 100; ++i) {
      Steps(tw, 1);
      if (i >= 20) lowest = std::min(lowest, frame.InverseTransformPoint(ball->transform().position()).y);
    }
    EXPECT_NEAR(lowest, 0.25f, 0.03f) << "resting on the top face from the twentieth step on";
  }
}

}  // namespace
}  // namespace ampere::testing
