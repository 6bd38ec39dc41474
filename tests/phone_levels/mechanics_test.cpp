// The throw, hop, push and flip mechanics: the parts whose rules a level script cannot show
// directly (every shipped board also plays to a win and to a loss in the level tests).
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/serialize/scene_loader.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/flip_controlls.h"
#include "game/phone_levels/player.h"
#include "game/phone_levels/push_moves.h"
#include "game/phone_levels/slide_phone_control.h"
#include "game/phone_levels/slidetutorial.h"
#include "game/phone_levels/swipe_contrl.h"
#include "game/phone_levels/trajectory_script.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

using testing::TestWorld;

// The hop tutorial's turn counts when it comes near the asked angle either way, also when a quick
// swipe sweeps past it between two frames; a half turn or a turn well short does not.
TEST(Mechanics, TheHopTutorialTakesATurnThatReachesItsAngle) {
  const float asked = 90, tol = slidetutorial::kTolerance;
  struct Case {
    float from, to;
    bool reaches;
  } cases[] = {
      {0, 90, true},                       // right on it
      {0, 90 - tol + 2, true},             // short, inside the window
      {0, 90 - tol - 2, false},            // too short
      {0, -90, true},                      // the other way
      {0, 300, true},                      // one frame sweeping past it
      {-20, -400, true},                   // past it the other way
      {180 - 10, 180 + 10, false},         // round the half turn only
      {90 - tol + 2, 90 - tol + 2, true},  // held still in the window
  };
  for (const Case& c : cases)
    EXPECT_EQ(slidetutorial::Reaches(c.from, c.to, asked), c.reaches) << c.from << " -> " << c.to;
}

// The arc: ends on its two points, bulges by the bend at its middle along the chosen axis only.
TEST(Mechanics, TheThrowArcBendsInItsPlane) {
  TrajectoryScript arc;
  Vec3 a{0, 0, -4}, b{2, 0, 6};
  struct Case {
    TrajectoryScript::direction axis;
    float height, t;
    Vec3 expected;
  } cases[] = {
      {TrajectoryScript::direction::x, 3, 0, a},
      {TrajectoryScript::direction::x, 3, 1, b},
      {TrajectoryScript::direction::x, 3, 0.5f, {1 + 3, 0, 1}},
      {TrajectoryScript::direction::x, -2, 0.5f, {1 - 2, 0, 1}},
      {TrajectoryScript::direction::y, 3, 0.5f, {1, 3, 1}},
      {TrajectoryScript::direction::y, 0, 0.25f, {0.5f, 0, -1.5f}},
  };
  for (const Case& c : cases) {
    arc.axis = c.axis;
    Vec3 p = arc.SampleParabola(a, b, c.height, c.t);
    EXPECT_NEAR(glm::distance(p, c.expected), 0, 1e-4) << c.height << " at " << c.t;
  }
}

const char* kPushBoard = R"({ "name": "P", "objects": [
  { "name": "Canvas", "components": [{ "type": "UIManager" }] },
  { "name": "Budget", "components": [{ "type": "PushMoves", "moves": 2, "charger": "Goal" }] },
  { "name": "Goal", "position": [20, 0, 20], "components": [{ "type": "BoxCollider", "isTrigger": true }] },
  { "name": "Mover", "tag": "block", "position": [0, 0, 0], "scale": [0.9, 0.5, 0.9], "components": [
    { "type": "BoxCollider" },
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false, "constraints": "FreezeRotation" },
    { "type": "swipeContrl", "rb": "Mover" } ] },
  { "name": "Other", "tag": "block", "position": [3, 0, 0], "scale": [0.9, 0.5, 0.9], "components": [
    { "type": "BoxCollider" },
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false, "constraints": "FreezeRotation" },
    { "type": "swipeContrl", "rb": "Other" } ] }
] })";

// Opens a shipped board and lets it start, as the first press does.
bool OpenBoard(TestWorld& w, const std::string& scene) {
  if (!w.UseSceneList() || !w.OpenSceneFile("scenes/" + scene + ".json")) return false;
  w.StepFrames(2);
  UIManager::instance->startgame = true;
  return true;
}

// However far the finger goes, the bend stops at its clamp; the stage target then takes the
// phone, and the next throw starts unbent towards the next end point.
TEST(Mechanics, TheThrowBendIsClampedAndAStageHandsOver) {
  TestWorld w;
  ASSERT_TRUE(OpenBoard(w, "Level20"));
  TrajectoryScript& throwing = *TrajectoryScript::Instance.get();
  w.Down(540, 1500);
  w.StepFrames(1);
  for (int x = 560; x <= 1060; x += 20) {
    w.Move(static_cast<float>(x), 1500);
    w.StepFrames(1);
  }
  EXPECT_FLOAT_EQ(throwing.motionValue, throwing.clampValue);
  EXPECT_EQ(throwing.points.size(), 21u);
  w.Up();
  ASSERT_TRUE(w.StepUntil([&] { return throwing.currentStage == 1; }, 6)) << "the stage took the phone";
  EXPECT_FALSE(throwing.startshooting) << "aiming again";
  EXPECT_EQ(throwing.motionValue, 0);
  EXPECT_EQ(throwing.StageEnd(), &w.Find("Charger")->transform());
  EXPECT_LT(
      glm::distance(throwing.objectToMove->transform().position(), w.Find("Stage1")->transform().position()),
      0.05f);
  EXPECT_FALSE(UIManager::instance->callFail);
}

// A phone that lands on a plain side shatters that piece and falls; with the shield, the fall's
// obstacle puts it back on its last pad to wait for a tap instead of breaking it.
TEST(Mechanics, TheShieldPutsAFallenHopperBackOnItsPad) {
  TestWorld w;
  ASSERT_TRUE(OpenBoard(w, "Level23"));  // a board whose phone hops on by itself
  Player::instance->ActiveShield();
  SlidePhoneControl& hopper = *w.Get<SlidePhoneControl>("Slider");
  w.Tap(540, 1500);  // no turn: the power pad faces the camera
  ASSERT_TRUE(w.StepUntil([&] { return hopper.failed(); }, 4)) << "a plain side";
  EXPECT_FALSE(w.Find("Track/Power") ? w.Find("Track/Power")->activeSelf() : w.Find("Power")->activeSelf());
  ASSERT_TRUE(w.StepUntil([&] { return hopper.isLand; }, 4)) << "caught by the shield";
  EXPECT_FALSE(Player::instance->hasShield);
  EXPECT_TRUE(hopper.Rb->isKinematic());
  EXPECT_LT(glm::distance(hopper.transform().position(), hopper.lastPos), 1e-3f);
  w.StepSeconds(1);
  EXPECT_FALSE(UIManager::instance->callFail) << "waits on its pad";
  EXPECT_TRUE(hopper.isLand);
  w.Tap(540, 1500);  // swallowed by the second chance, and the jump goes
  w.StepFrames(2);
  EXPECT_FALSE(hopper.isLand);
  EXPECT_TRUE(w.StepUntil([] { return UIManager::instance->callFail; }, 6)) << "no shield left";
}

// The "flipdone" zone over the charger ends the taps and stands the phone up over the zone's
// middle; the floor still breaks it after that.
TEST(Mechanics, TheFlipdoneZoneEndsTheFlipping) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "name": "F", "objects": [
    { "name": "Canvas", "components": [{ "type": "UIManager" }] },
    { "name": "Floor", "tag": "Ground", "position": [0, -3, 0], "scale": [40, 0.5, 4],
      "components": [{ "type": "BoxCollider" }] },
    { "name": "Zone", "tag": "flipdone", "position": [1.5, 0, 0],
      "components": [{ "type": "BoxCollider", "isTrigger": true, "size": [0.3, 3, 2] }] },
    { "name": "Phone", "rotation": [30, 90, 0], "components": [
      { "type": "BoxCollider", "size": [0.14, 1.2, 0.6] },
      { "type": "Rigidbody", "useGravity": false, "constraints": ["FreezeRotationX", "FreezeRotationY", "FreezePositionZ"] },
      { "type": "FlipControlls" } ] } ] })"));
  w.StepFrames(2);
  UIManager::instance->startgame = true;
  FlipControlls& flip = *w.Get<FlipControlls>("Phone");
  flip.rb->SetVelocity({3, 0, 0});
  ASSERT_TRUE(w.StepUntil([&] { return flip.done(); }, 3));
  EXPECT_EQ(w.Find("Zone")->tag(), "Untagged");
  EXPECT_FLOAT_EQ(flip.transform().position().x, 1.5f);
  EXPECT_LT(math::Angle(flip.transform().localRotation(), math::Euler(0, 90, 0)), 0.5f);
  w.Tap(540, 960);
  w.StepFrames(2);
  EXPECT_EQ(flip.tapCount, 0) << "no taps once done";
  flip.rb->SetUseGravity(true);
  EXPECT_TRUE(w.StepUntil([&] { return flip.fail; }, 4)) << "the floor still breaks it";
}

// Spent in the air onto something that is neither furniture nor floor (the flip board's lamp
// top), the phone used to sit with no taps left and nothing to end the level; at rest there it
// has landed and gets its taps back.
TEST(Mechanics, AFlipPhoneAtRestWithNoTapsLeftHasLanded) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "name": "F", "objects": [
    { "name": "Canvas", "components": [{ "type": "UIManager" }] },
    { "name": "LampTop", "position": [0, -1, 0], "scale": [4, 0.5, 4], "components": [{ "type": "BoxCollider" }] },
    { "name": "Phone", "position": [0, -0.4, 0], "components": [
      { "type": "BoxCollider", "size": [0.6, 0.14, 1.2] },
      { "type": "Rigidbody", "constraints": ["FreezeRotation"] },
      { "type": "FlipControlls" } ] } ] })"));
  w.StepFrames(2);
  UIManager::instance->startgame = true;
  FlipControlls& flip = *w.Get<FlipControlls>("Phone");
  flip.tapCount = FlipControlls::kTaps;
  EXPECT_FALSE(flip.AcceptsInput());
  ASSERT_TRUE(w.StepUntil([&] { return flip.tapCount == 0; }, 3)) << "landed once at rest";
  EXPECT_TRUE(flip.AcceptsInput());
  EXPECT_FALSE(flip.fail);
}

// A swipe is read in its main direction: the phone takes only forward and back, other pieces all
// four; a diagonal counts as up or down for a piece and as nothing for the phone.
TEST(Mechanics, ASwipeSlidesAlongItsMainDirection) {
  struct Case {
    bool phone;
    Vec2 to;           // from (500, 500), screen pixels, y up
    const char* name;  // "" for no slide
  } cases[] = {
      {false, {700, 520}, "right"}, {false, {300, 480}, "left"},  {false, {520, 800}, "front"},
      {false, {480, 200}, "back"},  {false, {600, 600}, "front"}, {false, {500, 500}, ""},
      {true, {700, 520}, ""},       {true, {520, 800}, "front"},  {true, {480, 200}, "back"},
      {true, {600, 600}, ""},
  };
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kPushBoard));
  w.StepFrames(1);
  for (const Case& c : cases) {
    swipeContrl& piece = *w.Get<swipeContrl>("Mover");
    piece.isMoving = false;
    piece.animDir.clear();
    piece.isPlayer = c.phone;
    piece.initialPos = {500, 500};
    piece.Calculate({c.to.x, c.to.y, 0});
    SCOPED_TRACE(std::string(c.phone ? "phone " : "block ") + c.name);
    EXPECT_EQ(piece.isMoving, *c.name != 0);
    EXPECT_EQ(piece.animDir, c.name);
  }
}

void Slide(TestWorld& w, swipeContrl& piece, Vec2 to) {
  piece.initialPos = {500, 500};
  piece.Calculate({to.x, to.y, 0});
  piece.rb->SetIsKinematic(false);
  w.StepUntil([&] { return !piece.isMoving; }, 5);
  w.StepSeconds(0.4);  // the bounce
}

// A slide stops at the first thing it meets, on the cell before it, and the push does not go on
// through the bounce; a slide that meets nothing stops at the board's edge. Each slide spends a
// move, and a board out of moves with the phone off its charger is lost.
TEST(Mechanics, APushStopsAtItsFirstContactOrTheEdgeAndSpendsAMove) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kPushBoard));
  w.StepFrames(2);
  UIManager::instance->startgame = true;
  swipeContrl& mover = *w.Get<swipeContrl>("Mover");
  Slide(w, mover, {800, 500});
  EXPECT_NEAR(mover.transform().position().x, 2, 1e-3) << "next to the other block, on the grid";
  EXPECT_NEAR(w.Find("Other")->transform().position().x, 3, 1e-3) << "the one that was hit stays";
  EXPECT_TRUE(mover.rb->isKinematic());
  w.StepSeconds(0.5);
  EXPECT_NEAR(mover.transform().position().x, 2, 1e-3) << "at rest after the bounce";
  EXPECT_EQ(PushMoves::instance->moves, 1);

  Slide(w, mover, {500, 200});
  EXPECT_FALSE(mover.isMoving) << "nothing behind it: it stops at the edge";
  EXPECT_NEAR(mover.transform().position().z, -swipeContrl::kMaxSlide, 0.2);
  EXPECT_EQ(PushMoves::instance->moves, 0);
  EXPECT_TRUE(w.StepUntil([] { return UIManager::instance->callFail; }, 3)) << "out of moves: the fail";
}

// The flip HUD: three taps in the air, the fourth ignored, a landing gives them back.
TEST(Mechanics, FlipTapsAreRationedAndRefilledOnLanding) {
  struct Case {
    int used;
    const char* text;
  } cases[] = {{0, "3 JUMPS LEFT!"}, {1, "2 JUMPS LEFT!"}, {2, "1 JUMPS LEFT!"}, {3, "No JUMPS LEFT!"}};
  for (const Case& c : cases) EXPECT_EQ(FlipControlls::TapsLeftText(c.used), c.text);

  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "name": "F", "objects": [
    { "name": "Canvas", "components": [{ "type": "UIManager" }] },
    { "name": "Table", "tag": "LandOjects", "position": [0, -1, 0], "scale": [40, 0.5, 4],
      "components": [{ "type": "BoxCollider" }] },
    { "name": "Phone", "position": [0, -0.4, 0], "components": [
      { "type": "BoxCollider", "size": [0.6, 0.6, 0.6] },
      { "type": "Rigidbody", "constraints": ["FreezeRotation", "FreezePositionZ"] },
      { "type": "FlipControlls", "forceUp": 12000, "forceRight": 1000 } ] } ] })"));
  w.StepFrames(2);
  UIManager::instance->startgame = true;
  FlipControlls& flip = *w.Get<FlipControlls>("Phone");
  for (int tap = 0; tap < 4; ++tap) {
    w.Tap(540, 960);
    w.StepFrames(2);
  }
  EXPECT_EQ(flip.tapCount, 3) << "the fourth tap in the air is ignored";
  EXPECT_GT(flip.object().transform().position().y, 0) << "the taps threw it up";
  EXPECT_TRUE(w.StepUntil([&] { return flip.tapCount == 0; }, 6)) << "landing gives the taps back";
}

// A board missing a reference its mechanic needs does not load: the error names the file, the
// object and the field.
TEST(Mechanics, AMissingMechanicReferenceFailsTheLoad) {
  struct Case {
    const char* component;
    const char* field;
  } cases[] = {
      {R"({ "type": "TrajectoryScript", "objectToMove": "Thing", "lineRenderer": "Thing", "endPoints": ["Thing"] })",
       "endPoint"},
      {R"({ "type": "TrajectoryScript", "objectToMove": "Thing", "lineRenderer": "Thing", "endPoint": "Thing" })",
       "endPoints"},
      {R"({ "type": "SlideControl" })", "parent"},
      {R"({ "type": "ChargerPin", "isSlideLevel": true })", "sP"},
      {R"({ "type": "PushMoves" })", "charger"},
      {R"({ "type": "OffBoardFail" })", "phone"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    std::string json = std::string(R"({"name": "T", "objects": [{"name": "Thing", "components": [)") +
                       R"({ "type": "LineRenderer" }, )" + c.component + "]}]}";
    std::string error;
    EXPECT_FALSE(SceneLoader::Of(*w).OpenSceneFromString(json, "scenes/T.json", &error)) << c.component;
    EXPECT_NE(error.find("scenes/T.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Thing\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + std::string(c.field) + "\""), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ampere::game
