// Contacts are recorded during the step and delivered after it: game code never runs inside the
// simulation or inside a component's switch-off, a collider that goes away adds its exits to the
// next delivery, and a component's link to its physics record reads "gone" once it is.
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

// A ball resting inside a trigger zone, both recorded.
struct ZoneAndBall {
  TestWorld tw;
  std::vector<std::string> log;
  Object* zone = nullptr;
  Object* ball = nullptr;
  ZoneAndBall() {
    zone = Make(tw.world(), "Zone", {0, 0, 0});
    Box(zone, {4, 2, 4}, true);
    Record(zone, log);
    ball = Make(tw.world(), "Ball", {0, 0, 0});
    Ball(ball, 0.25f);
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    Record(ball, log);
    Steps(tw, 2);
  }
};

// Switched off between frames (as game code in Update would): nothing runs inside the switch,
// and the exit reaches both sides once, before the contact can begin again.
TEST(ContactDelivery, ColliderSwitchedOffBetweenStepsExitsInTheNextDelivery) {
  struct Case {
    const char* name;
    std::function<void(Object* ball, bool on)> set;
  };
  const Case cases[] = {
      {"collider", [](Object* b, bool on) { b->GetComponent<Collider>()->SetEnabled(on); }},
      {"object", [](Object* b, bool on) { b->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneAndBall s;
    ASSERT_EQ(Count(s.log, "Zone:TriggerEnter:Ball"), 1);
    size_t before = s.log.size();
    c.set(s.ball, false);
    EXPECT_EQ(s.log.size(), before) << "no hook runs inside the switch itself";
    Steps(s.tw, 3);
    EXPECT_EQ(Count(s.log, "Zone:TriggerExit:Ball"), 1);
    c.set(s.ball, true);
    Steps(s.tw, 3);
    EXPECT_EQ(Milestones(s.log, "Zone:"),
              (std::vector<std::string>{"Zone:TriggerEnter:Ball", "Zone:TriggerExit:Ball",
                                        "Zone:TriggerEnter:Ball"}));
  }
}

// A hook that destroys, disables or moves anything is an ordinary case: the rest of the step's
// finished list is checked for life before each call, and both sides hear the same, once.
TEST(ContactDelivery, HooksThatChangeTheSceneMidDelivery) {
  struct Case {
    const char* name;
    std::function<void(World&, Object* zone, std::vector<Object*>& balls)> act;
    int enters[3], exits[3];  // the zone's of each ball
  };
  const Case cases[] = {
      {"destroy the next ball",
       [](World& w, Object*, std::vector<Object*>& b) { w.Destroy(b[1]); },
       {1, 0, 1},
       {0, 0, 0}},
      {"disable the next ball",
       [](World&, Object*, std::vector<Object*>& b) { b[1]->GetComponent<Collider>()->SetEnabled(false); },
       {1, 0, 1},
       {0, 0, 0}},
      {"move the next ball away",
       [](World&, Object*, std::vector<Object*>& b) {
         b[1]->transform().SetPosition({50, 0, 0});
       },
       {1, 1, 1},
       {0, 1, 0}},
      {"disable the zone",
       [](World&, Object* zone, std::vector<Object*>&) { zone->GetComponent<Collider>()->SetEnabled(false); },
       {1, 0, 0},
       {1, 0, 0}},
      {"add a behaviour to the zone",
       [](World&, Object* zone, std::vector<Object*>&) { zone->AddComponent<Recorder>(); },
       {1, 1, 1},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    World& w = tw.world();
    std::vector<std::string> log;
    ZoneOfThreeBalls z = MakeZoneOfThreeBalls(w, log);
    Object* zone = z.zone;
    Recorder* rec = z.rec;
    std::vector<Object*>& balls = z.balls;
    bool done = false;
    rec->react = [&](Recorder&, const std::string& event, Collider& other) {
      if (event == "TriggerEnter" && other.object().name() == "Ball0" && !done) {
        done = true;
        c.act(w, zone, balls);
      }
    };
    Steps(tw, 10);
    for (int i = 0; i < 3; ++i) {
      std::string n = "Ball" + std::to_string(i);
      SCOPED_TRACE(n);
      EXPECT_EQ(Count(log, "Zone:TriggerEnter:" + n), c.enters[i]);
      EXPECT_EQ(Count(log, "Zone:TriggerExit:" + n), c.exits[i]);
      EXPECT_EQ(Count(log, n + ":TriggerEnter:Zone"), c.enters[i]) << "the ball hears what the zone hears";
      EXPECT_EQ(Count(log, n + ":TriggerExit:Zone"), c.exits[i]);
    }
  }
}

// A body switched off gives its record back; the next body may get the same slot, and a late
// call through the old body must not reach the new one.
TEST(ContactDelivery, LinkToARecordThatWentAwayReadsGone) {
  TestWorld tw;
  World& w = tw.world();
  Object* a = Make(w, "A", {0, 0, 0});
  Ball(a, 0.25f);
  auto* ra = a->AddComponent<Rigidbody>();
  ra->SetUseGravity(false);
  Steps(tw, 1);
  ra->SetEnabled(false);
  Object* b = Make(w, "B", {5, 0, 0});
  Ball(b, 0.25f);
  auto* rb = b->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Steps(tw, 1);
  ra->SetVelocity({0, 10, 0});
  ra->AddForce({0, 1000, 0});
  Steps(tw, 10);
  EXPECT_NEAR(b->transform().position().y, 0, 1e-4) << "the old body's calls went to the new one";
  EXPECT_EQ(ra->velocity(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace ampere::testing
