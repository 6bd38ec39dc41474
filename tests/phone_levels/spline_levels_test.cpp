// The spline mechanics played on their shipped levels: the zigzag plug's turns, corner stops
// and fall; the timing bar's pass band and an early stop; the moving charger's hold speeds and
// the shield blast; the drift carrier's swings round its pins; a walker knocked down once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/barmeter.h"
#include "game/phone_levels/character_obs.h"
#include "game/phone_levels/charger_pin_movement.h"
#include "game/phone_levels/create_spline1.h"
#include "game/phone_levels/drift.h"
#include "game/phone_levels/drift_zones.h"
#include "game/phone_levels/goal_pass.h"
#include "game/phone_levels/ground_check.h"
#include "game/phone_levels/player.h"
#include "game/phone_levels/zig_zag_player.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

class SplineLevels : public FlowTest {
 protected:
  void Open(const std::string& level) {
    ASSERT_TRUE(W().OpenSceneFile("scenes/" + level + ".json"));
    W().StepFrames(2);
    // These cases are about the mechanics: straight to play, past the camera's pass.
    if (GoalPass* pass = GoalPass::instance.get()) pass->Skip();
  }
  void Tap() { W().Tap(540, 1200); }
  float Yaw(const std::string& path) { return W().Find(path)->transform().eulerAngles().y; }
};

TEST_F(SplineLevels, ZigzagTurnsAlternateAndTheFallIsCaughtAboveAFloor) {
  Open("Level10");
  auto& plug = *W().Get<ZigZagPlayer>("Plug");
  auto& wire = *W().Get<CreateSpline1>("Wire");
  EXPECT_EQ(wire._splinePoints.size(), 2u) << "the wire's start and its moving end";
  // Free running: each tap turns at once and adds a corner; never back the way it came.
  const Vec3 expected[] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, 1}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    Tap();
    W().StepSeconds(0.1);
    EXPECT_EQ(plug.direction, expected[i]) << "tap " << i + 1;
    // Each turn adds three spline points to the original two, giving 5, 8 and 11 after the three
    // taps.
    EXPECT_EQ(wire._splinePoints.size(), 2u + 3 * (i + 1));
    EXPECT_NEAR(glm::length(wire._splinePoints.back().position - plug.transform().position()), 0, 1e-4)
        << "the wire ends on the plug, this frame";
  }
  // No more taps: the plug runs off its leg. The floor far below and the markers do not count
  // as track, so the level is lost.
  auto& ground = *W().Get<GroundCheck>("Plug");
  // Losing has two stages: the fall itself sets the flags and swaps the model for its pieces, and
  // the fail panel is checked after a further wait.
  W().StepSeconds(3);
  EXPECT_TRUE(ground.fail);
  EXPECT_TRUE(plug.stop);
  EXPECT_TRUE(Active("Plug/Pieces"));
  EXPECT_FALSE(Active("Plug/Model"));
  W().StepSeconds(2);
  EXPECT_TRUE(Active("Canvas/FailPanel"));
}

TEST_F(SplineLevels, ZigzagCornerMarkersWaitForATapAndTheStopMarkerEndsSteering) {
  Open("Level9");
  auto& plug = *W().Get<ZigZagPlayer>("Plug");
  Tap();
  W().StepSeconds(1.2);  // 3 units at 3 a second: at the first corner
  EXPECT_FALSE(plug.startGame);
  EXPECT_TRUE(Active("Canvas/Help")) << "the tap hint";
  Vec3 at = plug.transform().position();
  EXPECT_NEAR(at.z, 3, 0.1) << "stopped on the corner";
  W().StepSeconds(0.5);
  EXPECT_EQ(plug.transform().position(), at) << "waiting for the tap";
  Tap();
  W().StepSeconds(0.2);
  EXPECT_EQ(plug.direction, Vec3(-1, 0, 0));
  EXPECT_LT(plug.transform().position().x, at.x) << "turned and moving again";
  EXPECT_FALSE(Active("Canvas/Help"));
  // A tap early on the leg is kept for the next corner: the plug runs on, then turns there
  // without waiting.
  Tap();
  W().StepSeconds(0.2);
  EXPECT_EQ(plug.direction, Vec3(-1, 0, 0)) << "kept, not turned";
  W().StepSeconds(0.8);
  EXPECT_EQ(plug.direction, Vec3(0, 0, 1)) << "turned at the corner";
  EXPECT_TRUE(plug.startGame) << "and did not wait there";
  EXPECT_NEAR(plug.transform().position().x, -2.5, 0.1);
  // The stop marker: taps after it change nothing.
  W().StepSeconds(1.5);
  ASSERT_TRUE(plug.stop);
  Vec3 dir = plug.direction;
  Tap();
  W().StepSeconds(0.3);
  EXPECT_EQ(plug.direction, dir);
  EXPECT_TRUE(Active("Phone/Full")) << "the phone is caught and charging";
  W().StepSeconds(3);
  EXPECT_TRUE(Active("Canvas/WinPanel"));
}

TEST_F(SplineLevels, ZigzagSecondTapOnALegTurnsAtOnce) {
  Open("Level9");
  auto& plug = *W().Get<ZigZagPlayer>("Plug");
  Tap();
  W().StepSeconds(0.2);
  Tap();  // kept for the corner
  W().StepSeconds(0.2);
  EXPECT_EQ(plug.direction, Vec3(0, 0, 1));
  Tap();  // one kept already: this one turns now, far from the corner
  W().StepSeconds(0.1);
  EXPECT_EQ(plug.direction, Vec3(-1, 0, 0));
  W().StepSeconds(2.5);
  EXPECT_TRUE(Active("Canvas/FailPanel")) << "off the track";
}

TEST_F(SplineLevels, TimingBarPassBandIsInclusive) {
  struct Case {
    float offset;  // from the band's edges
    bool lowEdge;
    bool pass;
  };
  // Both edges themselves pass; half a unit below the minimum or above the maximum fails.
  for (const Case& c :
       {Case{0, true, true}, Case{0, false, true}, Case{-0.5f, true, false}, Case{0.5f, false, false}}) {
    SCOPED_TRACE(::testing::Message() << (c.lowEdge ? "min" : "max") << " + " << c.offset);
    // Rebuilds the fixture so that no round inherits the pass flag, time scale or panels of the
    // one before. The last round is left standing for the TearDown that the test framework calls
    // itself.
    TearDown();
    MakeSdk({});
    Open("Level12");
    auto& bar = *W().Get<barmeter>("BarCanvas/Timing");
    Tap();
    W().StepSeconds(1.1);
    ASSERT_TRUE(Active("BarCanvas/Timing/Meter"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f) << "slow motion while the needle sweeps";
    // The animator moves the needle, so it must be off or it would overwrite the position set
    // below.
    bar.barAnim->SetEnabled(false);
    Transform& needle = *bar.anchorPos;
    // The edges are read from the bar itself, so retuning the level's band does not break the
    // cases.
    needle.SetLocalPosition({0, (c.lowEdge ? bar.minPassVal : bar.maxPassVal) + c.offset, 0});
    Tap();
    W().StepFrames(2);
    EXPECT_EQ(UIManager::instance->isPass, c.pass);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Active("BarCanvas/Timing/Meter/TapText"));
    W().StepSeconds(6);
    EXPECT_TRUE(Active(c.pass ? "Canvas/WinPanel" : "Canvas/FailPanel"));
  }
}

TEST_F(SplineLevels, TimingBarStoppedBeforeItShowsNeverStarts) {
  Open("Level13");
  auto& bar = *W().Get<barmeter>("BarCanvas/Timing");
  // A band across the middle of the bar: the hidden needle's transform reads the middle, but the
  // player saw it resting at the bottom.
  bar.minPassVal = -100;
  Tap();
  W().StepSeconds(0.5);
  Tap();  // before the meter: decided on the needle's resting place
  W().StepSeconds(1);
  EXPECT_FALSE(UIManager::instance->isPass);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the pending start was called off";
  EXPECT_EQ(W().Find("BarCanvas/Timing"), nullptr) << "the meter is gone";
  W().StepSeconds(6);  // the ride to its end, then the throw
  EXPECT_TRUE(Active("Canvas/FailPanel"));
}

TEST_F(SplineLevels, TimingBarThatWaitsForTheMeterLetsATapTooSoonPass) {
  Open("Level12");
  auto& bar = *W().Get<barmeter>("BarCanvas/Timing");
  Tap();
  W().StepSeconds(0.7);
  Tap();  // before the meter: nothing decided
  W().StepSeconds(0.5);
  ASSERT_TRUE(Active("BarCanvas/Timing/Meter")) << "the meter still shows";
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  W().StepSeconds(3);
  EXPECT_FALSE(Active("GoodThrow") || Active("BadThrow")) << "the throw waits for the tap";
  bar.barAnim->SetEnabled(false);
  bar.anchorPos->SetLocalPosition({0, (bar.minPassVal + bar.maxPassVal) / 2, 0});
  Tap();
  W().StepFrames(2);
  EXPECT_TRUE(UIManager::instance->isPass);
  W().StepSeconds(6);
  EXPECT_TRUE(Active("Canvas/WinPanel"));
}

TEST_F(SplineLevels, MovingChargerHoldSpeedsNeverGoBackwards) {
  Open("Level14");
  auto& plug = *W().Get<ChargerPinMovement>("Plug");
  auto& follower = *W().Get<SplineFollower>("Plug");
  EXPECT_FALSE(follower.follow) << "still until the first hold";
  float before = plug.currentSpeed();
  W().Down(540, 1200);
  W().StepSeconds(0.1);
  // Two units of speed are gained in 0.1 s. The tolerance is about one frame's gain at 60 frames a
  // second, 20 / 60 = 0.33, as the press may take effect a frame early or late.
  EXPECT_NEAR(plug.currentSpeed(), before + 20 * 0.1f, 0.35f) << "speeds up at 20 a second";
  W().StepSeconds(0.5);
  // Without the cap, 0.6 s at 20 a second would have added 12.
  EXPECT_NEAR(plug.currentSpeed(), 10, 0.35f) << "up to the cap";
  W().Up();
  W().StepSeconds(0.1);
  EXPECT_NEAR(plug.currentSpeed(), 10 - 50 * 0.1f, 0.9f) << "slows at 50 a second";
  W().StepSeconds(0.5);
  // After the first 0.1 s about 5 is left, which takes another 0.1 s to lose. Braking on for the
  // whole 0.5 s without a floor at zero would end near -20 and drive the plug backwards.
  EXPECT_EQ(plug.currentSpeed(), 0) << "a released plug stops; it does not creep back";
  float p = follower.percent();
  W().StepSeconds(1);
  EXPECT_EQ(follower.percent(), p);
  // The tube is clipped from the follower's own percent, so the part of the spline already passed
  // carries no wire.
  EXPECT_NEAR(W().Get<TubeGenerator>("Wire")->clipFrom, p, 1e-6) << "the wire starts at the plug";
}

TEST_F(SplineLevels, MovingChargerShieldBlastsTheWalkersAway) {
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield" : "no shield");
    TearDown();
    MakeSdk({});
    Open("Level14");
    if (shield) Player::instance->ActiveShield();
    auto walkers = [&] {
      std::vector<Object*> tagged;
      for (Collider* c : W()->FindObjectsOfType<Collider>())
        if (c->CompareTag("Enemy")) tagged.push_back(&c->object());
      return tagged;
    };
    std::vector<Object*> all = walkers();
    ASSERT_FALSE(all.empty());
    W().StepSeconds(2.8);
    W().Down(540, 1200);  // into the walker as it crosses the wire, as the losing script does
    W().StepUntil([&] { return walkers().size() < all.size(); }, 5);
    W().StepFrames(2);
    ASSERT_EQ(walkers().size(), all.size() - 1) << "only the walker met is spent";
    Object& hit = **std::find_if(all.begin(), all.end(), [](Object* o) { return !o->CompareTag("Enemy"); });
    EXPECT_EQ(hit.transform().parent() == nullptr, shield) << "only the blast knocks it loose";
    EXPECT_FALSE(Player::instance->hasShield);
    EXPECT_EQ(Active("Plug/Pieces"), !shield) << "without the shield the plug shatters";
    W().StepSeconds(shield ? 4 : 3);
    EXPECT_TRUE(Active(shield ? "Canvas/WinPanel" : "Canvas/FailPanel"));
  }
}

TEST_F(SplineLevels, DriftSwingsRoundItsPinsOnlyWhileHeldThere) {
  Open("Level17");
  auto& drift = *W().Get<Drift>("Carrier");
  // The plain pin: the swing goes on while held (the level's own pins stop it at their heading).
  for (const char* pin : {"Pin1", "Pin2"}) W().Get<Pin>(pin)->stopAtExit = false;
  W().Tap(540, 1200);
  W().StepSeconds(0.3);
  EXPECT_TRUE(drift.start);
  W().Down(540, 1200);  // away from a pin: no turn
  W().StepSeconds(0.2);
  W().Up();
  EXPECT_NEAR(Yaw("Carrier"), 0, 0.01);
  W().StepSeconds(3.0 / drift.speed - 0.5);  // abreast of the first pin
  EXPECT_TRUE(drift.isPin);
  EXPECT_EQ(drift.turnValue, 90);
  const double quarter = 90.0 / drift.rotateSpeed;  // a held quarter turn
  W().Down(540, 1200);
  W().StepSeconds(quarter / 2);
  EXPECT_EQ(drift.direction, 1) << "an exit heading of 90 swings one way";
  EXPECT_TRUE(W().Get<LineRenderer>("Carrier/Tether")->enabled()) << "the tether shows";
  W().StepSeconds(quarter / 2);
  W().Up();
  W().StepSeconds(0.5);
  EXPECT_NEAR(Yaw("Carrier"), 90, 0.01) << "released in the auto-turn zone: snapped to the pin's heading";
  EXPECT_FALSE(W().Get<LineRenderer>("Carrier/Tether")->enabled());
  const float pin2 = W().Find("Pin2")->transform().position().x;
  W().StepSeconds((pin2 - W().Find("Carrier")->transform().position().x) /
                  drift.speed);  // abreast of the second
  EXPECT_EQ(drift.turnValue, 0);
  W().Down(540, 1200);
  W().StepSeconds(quarter * 0.4);
  W().Up();  // let go early, before the auto-turn zone
  EXPECT_EQ(drift.direction, -1) << "an exit heading of 0 swings the other way";
  W().StepSeconds(0.05);
  float yaw = Yaw("Carrier");
  EXPECT_GT(yaw, 40);
  EXPECT_LT(yaw, 70) << "left where the swing left it";
  W().StepSeconds(4);
  EXPECT_TRUE(Active("Canvas/FailPanel"));
}

// A pin that stops the swing at its exit heading: held on for long after the turn, a quarter
// turn and a U-turn alike, the carrier waits there on its tether and drives on when let go.
TEST_F(SplineLevels, DriftPinThatStopsAtItsHeadingWaitsOutALongHold) {
  struct Case {
    const char* level;
    float heading;
  };
  for (Case c : {Case{"Level17", 90}, Case{"Level32", 180}}) {
    SCOPED_TRACE(c.level);
    TearDown();
    MakeSdk({});
    Open(c.level);
    auto& drift = *W().Get<Drift>("Carrier");
    ASSERT_TRUE(W().Get<Pin>("Pin1")->stopAtExit);
    Transform& carrier = W().Find("Carrier")->transform();
    W().Tap(540, 1200);
    W().StepSeconds(0.3);
    W().Down(540, 1200);  // held from well before the pin
    W().StepSeconds(5.0 / drift.speed + c.heading / drift.rotateSpeed);
    EXPECT_TRUE(drift.isPin);
    EXPECT_NEAR(math::DeltaAngle(carrier.eulerAngles().y, c.heading), 0, 0.01) << "stopped at the heading";
    const Vec3 at = carrier.position();
    W().StepSeconds(1.5);
    EXPECT_NEAR(glm::length(carrier.position() - at), 0, 1e-4) << "waiting on the tether";
    EXPECT_TRUE(W().Get<LineRenderer>("Carrier/Tether")->enabled());
    W().Up();
    W().StepSeconds(0.5);
    EXPECT_NEAR(math::DeltaAngle(carrier.eulerAngles().y, c.heading), 0, 0.01);
    EXPECT_GT(glm::length(carrier.position() - at), 0.5f) << "driving on";
    EXPECT_FALSE(Active("Canvas/FailPanel"));
  }
}

// A phone that rides a spline waits for the first tap (unless it follows from the start);
// secoundTap stops it and the next tap sets it going again; the charger stops it on the catch.
TEST_F(SplineLevels, PhoneRideStartsOnTheFirstTapAndStopsOnSecoundTap) {
  for (bool autofollow : {false, true}) {
    SCOPED_TRACE(autofollow ? "follows from the start" : "waits for the tap");
    TearDown();
    MakeSdk({});
    std::string flag = autofollow ? "true" : "false";
    // A straight spline 20 units long with the charger at 6, so the catch is due at about 6 / 20 =
    // 0.3 of the way. Only the isAutofollowTrue flag differs between the two rounds.
    ASSERT_TRUE(W().OpenScene(R"({ "objects": [
      { "template": "prefabs/Services.json", "name": "Services" },
      { "template": "prefabs/LevelCanvas.json", "name": "Canvas" },
      { "name": "Level", "components": [{ "type": "StartOnTouch" }] },
      { "name": "Path", "components": [{ "type": "SplineComputer", "splineType": "Linear",
          "points": [[0, 0, 0], [0, 0, 20]] }] },
      { "template": "prefabs/FlyingPhone.json", "name": "Phone", "overrides": [
          { "path": ".", "component": "SplineFollower", "fields": { "spline": "/Path", "followSpeed": 2 } },
          { "path": ".", "component": "Player", "fields": { "isAutofollowTrue": )" +
                              flag + R"( } }] },
      { "template": "prefabs/Charger.json", "name": "Charger", "position": [0, 0, 6] } ] })"));
    W().StepSeconds(0.5);
    auto& follower = *W().Get<SplineFollower>("Phone");
    EXPECT_EQ(follower.follow, autofollow);
    EXPECT_EQ(follower.percent() > 0, autofollow);
    Tap();
    W().StepSeconds(0.5);
    EXPECT_TRUE(follower.follow);
    Player::instance->secoundTap();
    // Read before any further frame, so that movement in the very next frame would show up.
    float at = follower.percent();
    W().StepSeconds(0.5);
    EXPECT_EQ(follower.percent(), at) << "stopped";
    Tap();
    W().StepSeconds(0.5);
    EXPECT_GT(follower.percent(), at) << "going again";
    W().StepSeconds(3);
    EXPECT_FALSE(follower.follow) << "the charger stopped the ride";
    // At 2 units a second the ride would have covered about 8 units by now, or 0.4 of the spline,
    // had the charger not stopped it.
    EXPECT_LT(follower.percent(), 0.35f);
  }
}

TEST(Walker, HitByThePhoneTumblesOnce) {
  testing::TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "objects": [
    { "name": "Path", "components": [{ "type": "SplineComputer", "splineType": "Linear", "points": [[0, 0, 0], [4, 0, 0]] }] },
    { "name": "Walker", "components": [{ "type": "SplineFollower", "spline": "/Path" },
        { "type": "characterObs", "sF": "/Walker", "charAnim": "/Walker/Model", "animNo": 1 },
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1] }, { "type": "Rigidbody", "isKinematic": true }],
      "children": [{ "name": "Model", "components": [{ "type": "Animator", "controller": "anim/walker.controller.json" }],
        "children": [{ "name": "LegL", "components": [{ "type": "Rigidbody" }, { "type": "BoxCollider" }] },
                     { "name": "LegR", "components": [{ "type": "Rigidbody" }, { "type": "BoxCollider" }] }] }] },
    { "name": "Phone", "tag": "Player", "position": [0, 0, 3], "components": [
        { "type": "BoxCollider", "isTrigger": true }, { "type": "Rigidbody", "isKinematic": true }] } ] })"));
  w.StepFrames(2);
  auto& walker = *w.Get<characterObs>("Walker");
  auto* anim = w.Get<Animator>("Walker/Model");
  EXPECT_EQ(anim->GetInteger("animno"), 1);
  // Just the two leg bodies are collected; the walker's own kinematic body is not among them.
  ASSERT_EQ(walker.rbs.size(), 2u);
  for (auto& b : walker.rbs) EXPECT_TRUE(b->isKinematic()) << "held while walking";
  Transform& phone = w.Find("Phone")->transform();
  // The phone is moved away after each hit so that the second pass is a fresh contact and not a
  // continuing overlap.
  for (int hit = 0; hit < 2; ++hit) {
    phone.SetPosition(w.Find("Walker")->transform().position());
    w.StepFrames(2);
    phone.SetPosition({0, 0, 5});
    w.StepFrames(2);
  }
  // The legs go from kinematic to free, and the animator is switched off with them, so physics
  // alone moves the limbs from here.
  for (auto& b : walker.rbs) EXPECT_FALSE(b->isKinematic());
  EXPECT_FALSE(w.Get<SplineFollower>("Walker")->enabled()) << "stops walking";
  EXPECT_FALSE(anim->enabled());
  int yazy = 0;
  // Each matching log line adds one, so a total of 1 means that the tumble ran for the first
  // contact only.
  for (const auto& line : Log::History()) yazy += line.text == "Yazy!";
  EXPECT_EQ(yazy, 1) << "a second hit changes nothing";
}

}  // namespace
}  // namespace ampere::game
