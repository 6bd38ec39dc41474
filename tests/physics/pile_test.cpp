// A pile of balls poured into a pit settles as it always has (the basket levels rely on it),
// and trigger zones stay zones wherever they sit: bodies pass through them and are heard.
#include <algorithm>
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

struct Pile {
  int inPit = 0;
  float meanHeight = 0, topHeight = 0, meanSpeed = 0, fastest = 0;
};

// 200 balls of radius 0.25 in layers of 25 over a 2.5 x 2.5 pit whose floor is at y = 0.5:
// five balls fill a row exactly, so the pile stands in columns.
Pile PourAndSettle(int steps) {
  TestWorld tw;
  World& w = tw.world();
  Box(Make(w, "Floor", {0, 0, 0}), {10, 1, 10});
  const Vec3 wallAt[4] = {{-1.75f, 5, 0}, {1.75f, 5, 0}, {0, 5, -1.75f}, {0, 5, 1.75f}};
  for (int i = 0; i < 4; ++i) Box(Make(w, "Wall", wallAt[i]), i < 2 ? Vec3{1, 10, 10} : Vec3{10, 10, 1});
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 200; ++i) {
    Object* b =
        Make(w, "Ball", {(i % 5) * 0.52f - 1.04f, 1.0f + (i / 25) * 0.6f, ((i / 5) % 5) * 0.52f - 1.04f});
    Ball(b, 0.25f);
    balls.push_back(b->AddComponent<Rigidbody>());
  }
  Steps(tw, steps);
  Pile pile;
  float n = static_cast<float>(balls.size());
  for (auto* rb : balls) {
    Vec3 p = rb->transform().position();
    float speed = glm::length(rb->velocity());
    pile.inPit += std::fabs(p.x) < 1.25f && std::fabs(p.z) < 1.25f && p.y > 0.7f && p.y < 6;
    pile.meanHeight += p.y / n;
    pile.topHeight = std::max(pile.topHeight, p.y);
    pile.meanSpeed += speed / n;
    pile.fastest = std::max(pile.fastest, speed);
  }
  return pile;
}

// The figures of this pile as it has always settled (mean centre height 2.465 and top 4.20, a
// few millimetres either way when the pour starts a tenth of a millimetre aside; it keeps
// trembling at a few centimetres a second, never still).
TEST(Pile, SettlesAsBefore) {
  Pile pile = PourAndSettle(300);
  EXPECT_EQ(pile.inPit, 200);
  EXPECT_NEAR(pile.meanHeight, 2.465f, 0.02f);
  EXPECT_NEAR(pile.topHeight, 4.20f, 0.05f);
  EXPECT_LT(pile.meanSpeed, 0.06f);
  EXPECT_LT(pile.fastest, 1.0f);
}

// A ball falls from 3 m through a zone 1 m thick, wherever the zone is held, with nothing else
// below: it must fall freely, be heard once in and once out, and leave the zone where it was.
TEST(Pile, TriggerZonesNeverPush) {
  enum class Holder { Static, Kinematic, FloatingBody };
  for (Holder holder : {Holder::Static, Holder::Kinematic, Holder::FloatingBody}) {
    SCOPED_TRACE(static_cast<int>(holder));
    TestWorld tw;
    std::vector<std::string> log;
    Object* zone = Make(tw.world(), "Zone", {0, 0, 0});
    Box(zone, {4, 1, 4}, true);
    Record(zone, log);
    if (holder != Holder::Static) {
      auto* rb = zone->AddComponent<Rigidbody>();
      rb->SetIsKinematic(holder == Holder::Kinematic);
      rb->SetUseGravity(false);
    }
    Object* ball = Make(tw.world(), "Ball", {0, 3, 0});
    Ball(ball, 0.25f);
    auto* rb = ball->AddComponent<Rigidbody>();
    Steps(tw, 80);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 1.6f, 0.05f) << "nothing held the ball up";
    EXPECT_EQ(Count(log, "Zone:TriggerEnter:Ball"), 1);
    EXPECT_EQ(Count(log, "Zone:TriggerExit:Ball"), 1);
    EXPECT_EQ(zone->transform().position(), (Vec3{0, 0, 0}));
  }
}

// A body's own trigger, larger than its solid, lands on a floor without holding it: the body
// rests on its solid and the trigger hears the floor.
TEST(Pile, ABodysTriggerRestsOnItsSolid) {
  TestWorld tw;
  std::vector<std::string> log;
  Box(Make(tw.world(), "Floor", {0, -0.5f, 0}), {6, 1, 6});
  Object* ball = Make(tw.world(), "Ball", {0, 2, 0});
  Ball(ball, 0.25f);
  ball->AddComponent<Rigidbody>();
  Object* sense = Make(tw.world(), "Sense", {0, 2, 0}, &ball->transform());
  Ball(sense, 0.6f, true);
  Record(sense, log);
  Steps(tw, 150);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
  EXPECT_EQ(Count(log, "Sense:TriggerEnter:Floor"), 1);
}

}  // namespace
}  // namespace ampere::testing
