// Trigger and collision contacts: order and counts of enter / stay / exit, delivery to body
// owners, and contacts ended by disabling, destroying or switching a collider mid-callback.
#include "engine/physics/trigger_counter.h"
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

long long StepCount(TestWorld& tw) { return PhysicsWorld::Of(&tw.world())->stepCount(); }

// A ball falling through a static trigger zone: one enter, a stay on every step inside, one exit.
TEST(Contacts, TriggerEnterStayExitOncePerStepOnBothSides) {
  TestWorld tw;
  std::vector<std::string> log;
  Object* zone = Make(tw.world(), "Zone", {0, 0, 0});
  Box(zone, {4, 1, 4}, true);
  Record(zone, log);
  Object* ball = Make(tw.world(), "Ball", {0, 3, 0});
  Ball(ball, 0.25f);
  ball->AddComponent<Rigidbody>();
  Record(ball, log);

  long long firstInside = -1, lastInside = -1;
  for (int i = 0; i < 200; ++i) {
    size_t before = log.size();
    Steps(tw, 1);
    for (size_t k = before; k < log.size(); ++k)
      if (log[k].rfind("Zone:Trigger", 0) == 0 && log[k].find("Exit") == std::string::npos) {
        if (firstInside < 0) firstInside = StepCount(tw);
        lastInside = StepCount(tw);
      }
  }
  EXPECT_EQ(Milestones(log, "Zone:"),
            (std::vector<std::string>{"Zone:TriggerEnter:Ball", "Zone:TriggerExit:Ball"}));
  EXPECT_EQ(Milestones(log, "Ball:"),
            (std::vector<std::string>{"Ball:TriggerEnter:Zone", "Ball:TriggerExit:Zone"}));
  ASSERT_GT(firstInside, 0);
  int stays = Count(log, "Zone:TriggerStay:Ball");
  EXPECT_EQ(stays, lastInside - firstInside) << "a stay on every step after the enter";
  EXPECT_GT(stays, 3);
  EXPECT_EQ(Count(log, "Ball:TriggerStay:Zone"), stays);
}

// A ball landing on a floor: collision enter with the normal towards the receiver, then stays.
TEST(Contacts, CollisionEnterStayExitWithNormals) {
  TestWorld tw;
  std::vector<std::string> log;
  Object* floor = Make(tw.world(), "Floor", {0, 0, 0});
  Box(floor, {10, 1, 10});
  auto* floorRec = Record(floor, log);
  Object* ball = Make(tw.world(), "Ball", {0, 2, 0});
  Ball(ball, 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  auto* ballRec = Record(ball, log);

  Steps(tw, 100);
  EXPECT_EQ(Count(log, "Ball:CollisionEnter:Floor"), 1);
  EXPECT_EQ(Count(log, "Floor:CollisionEnter:Ball"), 1);
  EXPECT_GT(Count(log, "Ball:CollisionStay:Floor"), 30);
  EXPECT_NEAR(ballRec->lastNormal.y, 1, 1e-3);
  EXPECT_NEAR(floorRec->lastNormal.y, -1, 1e-3);
  EXPECT_NEAR(ball->transform().position().y, 1.0, 0.02) << "rests on the floor's top";

  rb->SetIsKinematic(true);  // kinematic against static: no collision contact any more
  ball->transform().SetPosition({0, 5, 0});
  Steps(tw, 3);
  EXPECT_EQ(Count(log, "Ball:CollisionExit:Floor"), 1);
  EXPECT_EQ(Count(log, "Floor:CollisionExit:Ball"), 1);
}

// Contacts of a child collider reach the child's object and the object owning the body.
TEST(Contacts, ChildColliderReportsToBodyOwner) {
  TestWorld tw;
  std::vector<std::string> log;
  Object* zone = Make(tw.world(), "Zone", {0, 0, 0});
  Box(zone, {4, 1, 4}, true);
  Object* body = Make(tw.world(), "Body", {0, 3, 0});
  body->AddComponent<Rigidbody>();
  Record(body, log);
  Object* part = Make(tw.world(), "Part", {0.5f, 3, 0}, &body->transform());
  Ball(part, 0.25f);
  Record(part, log);
  Steps(tw, 60);
  EXPECT_EQ(Count(log, "Body:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count(log, "Part:TriggerEnter:Zone"), 1);
}

struct MidCallbackCase {
  const char* name;
  std::function<void(World&, Recorder& self, Collider& other)> act;
};
void PrintTo(const MidCallbackCase& c, std::ostream* os) { *os << c.name; }

// What the zone does on the first enter; the ball must get exactly one exit and then nothing.
class EndedInCallback : public ::testing::TestWithParam<MidCallbackCase> {};

TEST_P(EndedInCallback, ExitsOnceAndNothingStale) {
  TestWorld tw;
  std::vector<std::string> log;
  Object* zone = Make(tw.world(), "Zone", {0, 0, 0});
  BoxCollider* zoneCollider = Box(zone, {4, 1, 4}, true);
  auto* rec = Record(zone, log);
  Object* ball = Make(tw.world(), "Ball", {0, 0.2f, 0});
  Ball(ball, 0.25f);
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  Record(ball, log);
  bool done = false;
  World& w = tw.world();
  rec->react = [&](Recorder& self, const std::string& event, Collider& other) {
    if (event == "TriggerEnter" && !done) {
      done = true;
      GetParam().act(w, self, other);
    }
  };
  (void)zoneCollider;
  Steps(tw, 20);
  EXPECT_EQ(Count(log, "Ball:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count(log, "Ball:TriggerExit:Zone"), 1);
  EXPECT_EQ(Count(log, "Ball:TriggerStay:Zone"), 0);
  EXPECT_EQ(Count(log, "Zone:TriggerStay:Ball"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, EndedInCallback,
    ::testing::Values(MidCallbackCase{"DisableOwnCollider",
                                      [](World&, Recorder& self, Collider&) {
                                        self.object().GetComponent<Collider>()->SetEnabled(false);
                                      }},
                      MidCallbackCase{"DisableOther",
                                      [](World&, Recorder&, Collider& other) { other.SetEnabled(false); }},
                      MidCallbackCase{"DestroySelf",
                                      [](World& w, Recorder& self, Collider&) { w.Destroy(&self.object()); }},
                      MidCallbackCase{"DeactivateSelf", [](World&, Recorder& self,
                                                           Collider&) { self.object().SetActive(false); }},
                      MidCallbackCase{"ZoneBecomesSolid",
                                      [](World&, Recorder& self, Collider&) {
                                        self.object().GetComponent<Collider>()->SetIsTrigger(false);
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroying the other object in a collision callback: the survivor gets its exit once, when the
// object goes at the end of the frame, and no callback ever sees the freed object.
TEST(Contacts, DestroyOtherDuringCollisionCallback) {
  TestWorld tw;
  std::vector<std::string> log;
  Object* floor = Make(tw.world(), "Floor", {0, 0, 0});
  Box(floor, {10, 1, 10});
  Record(floor, log);
  World& w = tw.world();
  std::vector<Ref<Object>> balls;
  for (int i = 0; i < 3; ++i) {
    Object* b = Make(w, "Ball" + std::to_string(i), {i * 1.5f - 1.5f, 0.7f, 0});
    Ball(b, 0.25f);
    b->AddComponent<Rigidbody>();
    auto* r = Record(b, log);
    r->react = [&w](Recorder& self, const std::string& event, Collider&) {
      if (event == "CollisionEnter") w.Destroy(&self.object());
    };
    balls.emplace_back(b);
  }
  Steps(tw, 30);
  for (auto& b : balls) EXPECT_FALSE(b) << "destroyed at the end of its frame";
  for (int i = 0; i < 3; ++i) {
    std::string n = "Ball" + std::to_string(i);
    EXPECT_EQ(Count(log, "Floor:CollisionEnter:" + n), 1);
    EXPECT_EQ(Count(log, "Floor:CollisionExit:" + n), 1);
    EXPECT_EQ(Count(log, "Floor:CollisionStay:" + n), 0);
  }
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// Layers set apart in the collision matrix neither collide nor report.
TEST(Contacts, LayerMatrixSeparatesLayers) {
  TestWorld tw;
  std::vector<std::string> log;
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Object* floor = Make(tw.world(), "Floor", {0, 0, 0});
  Box(floor, {10, 1, 10});
  floor->SetLayer(9);
  Record(floor, log);
  Object* ghost = Make(tw.world(), "Ghost", {0, 2, 0});
  Ball(ghost, 0.25f);
  ghost->AddComponent<Rigidbody>();
  ghost->SetLayer(8);
  Object* ball = Make(tw.world(), "Ball", {2, 2, 0});
  Ball(ball, 0.25f);
  ball->AddComponent<Rigidbody>();
  Steps(tw, 60);
  EXPECT_LT(ghost->transform().position().y, -1) << "fell through";
  EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.02f);
  EXPECT_EQ(Count(log, "Floor:CollisionEnter:Ghost"), 0);
  EXPECT_EQ(Count(log, "Floor:CollisionEnter:Ball"), 1);
}

// The shipped demo: balls dropped into a box are counted by the trigger at its bottom.
TEST(Contacts, DemoSceneCountsTheBallsInTheBox) {
  TestWorld tw;
  ASSERT_TRUE(tw.OpenSceneFile("scenes/physics_demo.json"));
  tw.StepSeconds(4);
  auto* counter = tw.Get<TriggerCounter>("Box/Basket");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->count, 30) << "the two strays outside the box are not counted";
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// Exits that switch off more colliders: each pair still ends exactly once.
TEST(Contacts, ExitHandlersEndingMoreContacts) {
  TestWorld tw;
  World& w = tw.world();
  std::vector<std::string> log;
  ZoneOfThreeBalls z = MakeZoneOfThreeBalls(w, log);
  Recorder* rec = z.rec;
  std::vector<Object*>& balls = z.balls;
  rec->react = [&](Recorder& self, const std::string& event, Collider& other) {
    if (event == "TriggerEnter" && other.object().name() == "Ball0") other.SetEnabled(false);
    if (event == "TriggerExit" && other.object().name() == "Ball0") {
      balls[1]->GetComponent<Collider>()->SetEnabled(false);
      self.object().GetComponent<Collider>()->SetEnabled(false);
      w.Destroy(balls[2]);
    }
  };
  Steps(tw, 10);
  for (int i = 0; i < 3; ++i) {
    std::string n = "Ball" + std::to_string(i);
    EXPECT_EQ(Count(log, "Zone:TriggerExit:" + n), Count(log, "Zone:TriggerEnter:" + n)) << n;
    EXPECT_LE(Count(log, "Zone:TriggerExit:" + n), 1) << n;
  }
  EXPECT_EQ(Count(log, "Zone:TriggerExit:Ball0"), 1);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// A compound body: the child that touches is the one told, with the body's object.
TEST(Contacts, CompoundChildThatTouchesIsNamed) {
  TestWorld tw;
  World& w = tw.world();
  std::vector<std::string> log;
  Object* floor = Make(w, "Floor", {0, 0, 0});
  Box(floor, {10, 1, 10});
  Record(floor, log);
  Object* body = Make(w, "Body", {0, 2, 0});
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  Record(body, log);
  Object* low = Make(w, "Low", {-1, 1.2f, 0}, &body->transform());
  Ball(low, 0.25f);
  Record(low, log);
  Object* high = Make(w, "High", {1, 2.5f, 0}, &body->transform());
  Box(high, {0.5f, 0.5f, 0.5f});
  Record(high, log);
  Steps(tw, 60);
  EXPECT_EQ(Count(log, "Low:CollisionEnter:Floor"), 1);
  EXPECT_EQ(Count(log, "Body:CollisionEnter:Floor"), 1);
  EXPECT_EQ(Count(log, "High:CollisionEnter:Floor"), 0);
  EXPECT_EQ(Count(log, "Floor:CollisionEnter:Low"), 1);
  EXPECT_NEAR(low->transform().position().y, 0.75f, 0.02f) << "rests on its lower child";
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// A trigger switched on where a body already sleeps still notices it.
TEST(Contacts, TriggerSwitchedOnAroundASleepingBody) {
  TestWorld tw;
  World& w = tw.world();
  std::vector<std::string> log;
  Object* floor = Make(w, "Floor", {0, -0.5f, 0});
  Box(floor, {10, 1, 10});
  Object* box = Make(w, "Box", {0, 0.5f, 0});
  Box(box, {1, 1, 1});
  auto* rb = box->AddComponent<Rigidbody>();
  Steps(tw, 200);
  ASSERT_TRUE(rb->IsSleeping());
  Object* zone = Make(w, "Zone", {0, 0.5f, 0});
  Box(zone, {3, 3, 3}, true);
  Record(zone, log);
  Steps(tw, 3);
  EXPECT_EQ(Count(log, "Zone:TriggerEnter:Box"), 1);
  EXPECT_EQ(Count(log, "Zone:TriggerStay:Box"), 2);
}

}  // namespace
}  // namespace ampere::testing
