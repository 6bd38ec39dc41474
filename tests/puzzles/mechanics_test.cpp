/*
 * Checks ball gates, the finger-turned maze, pull pins, overloading phones and the swipe-driven
 * ball maze, each in a fresh world opened from a small JSON scene. Scene builders assemble the
 * JSON text, and the tests find objects by the names and paths written there, so renaming one
 * means changing both. Contacts and swipes are handed straight to the components' handlers, while
 * finger presses go through the world's pointer input. Stepping the world afterwards lets timed
 * effects play out before they are checked. The ball maze tests reach the ball through a static
 * instance, which they read only after the scene is open.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/charger_pin.h"
#include "game/puzzles/ball_movement.h"
#include "game/puzzles/fullphone.h"
#include "game/puzzles/multi_cators.h"
#include "game/puzzles/pull_the_pin.h"
#include "game/puzzles/rotate_controller.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

using testing::TestWorld;

// Each ball sits at x = its index and y 30, twenty units above the gate, and is kinematic, so none
// reaches the gate unless a test sends it. The comma goes before every entry but the first, so
// zero balls still give a valid empty list.
std::string Balls(int n) {
  std::string list;
  for (int i = 0; i < n; ++i)
    list += std::string(i ? "," : "") + R"({ "name": "B)" + std::to_string(i) +
            R"(", "tag": "Ball", "position": [)" + std::to_string(i) +
            R"(, 30, 0], "components": [ { "type": "SphereCollider", "radius": 0.15 },
              { "type": "Rigidbody", "isKinematic": true } ] })";
  return list;
}

// The balls hang under the same "/Balls" parent that the maze controller is given, so a test can
// count balls in play, old and new, as that parent's children. cap becomes the controller's
// maxLiveBalls.
std::string GateScene(int balls, int multi, bool negative, int cap) {
  return R"({ "name": "S", "objects": [
    { "name": "Maze", "components": [{ "type": "RotateController", "BallsInParent": "/Balls",
        "ballPrefab": "prefabs/Ball.json", "maxLiveBalls": )" +
         std::to_string(cap) + R"( }] },
    { "name": "Balls", "children": [ )" +
         Balls(balls) + R"( ] },
    { "name": "Gate", "position": [0, 10, 0], "components": [ { "type": "BoxCollider", "isTrigger": true },
        { "type": "MultiCators", "multiText": "/Gate/Label", "multi": )" +
         std::to_string(multi) + R"(, "isNegative": )" + (negative ? "true" : "false") + R"( } ],
      "children": [{ "name": "Label", "components": [{ "type": "Text" }] }] } ] })";
}

// Calls the gate's handler without moving the ball. Ball i must still exist, because the result of
// Find is dereferenced unchecked.
void Through(TestWorld& w, int i) {
  w.Get<MultiCators>("Gate")->OnTriggerEnter(
      *w.Find("Balls/B" + std::to_string(i))->GetComponent<Collider>());
}

TEST(Gates, APositiveGateMultipliesTheBallsInPlayOnce) {
  struct Case {
    int balls, multi, cap, expected;
  };
  // Balls made are the balls in play times multi, on top of those already there: 7 balls at x3
  // make 21, giving 28. In the last case 10 balls at x5 would reach 60, but the cap stops the
  // count at 25.
  const Case cases[] = {{7, 3, 300, 7 + 21}, {10, 2, 300, 30}, {10, 5, 25, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.balls << " x" << c.multi << " cap " << c.cap);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(GateScene(c.balls, c.multi, false, c.cap)));
    w.StepFrames(1);
    Through(w, 0);
    Through(w, 1);  // a used gate creates nothing
    // The new balls come as a stream, not all at once. The longest run here is 21 balls, about
    // 0.35 s at 60 a second, so one second is enough for each case.
    w.StepSeconds(1);
    EXPECT_EQ(w.Find("Balls")->transform().childCount(), c.expected);
    // TotalBalls is what the gate was asked to make, not what the cap let through: it is 50 in the
    // last case, where only 25 balls are in play.
    EXPECT_EQ(w.Get<MultiCators>("Gate")->TotalBalls, c.balls * c.multi);
    EXPECT_EQ(w.Get<Text>("Gate/Label")->text, "X" + std::to_string(c.multi));
  }
}

// A gate's stream keeps its pace at any frame rate: what it has made after a while is the same.
TEST(Gates, APositiveGateMakesItsBallsAtOnePaceAtAnyFrameRate) {
  for (int fps : {30, 60, 120}) {
    SCOPED_TRACE(fps);
    TestWorld w;
    w->SetTargetFrameRate(fps);
    ASSERT_TRUE(w.OpenScene(GateScene(20, 3, false, 300)));
    w.StepFrames(1);
    Through(w, 0);
    w.StepSeconds(0.5);
    // The gate owes 20 x 3 = 60 balls, so after half a second it is midway with about 30 made. The
    // tolerance of 2 allows for whole frames: at 30 fps one frame is worth two balls.
    EXPECT_NEAR(w.Find("Balls")->transform().childCount(), 20 + 30, 2) << "60 a second";
    w.StepSeconds(1);
    EXPECT_EQ(w.Find("Balls")->transform().childCount(), 20 + 60);
  }
}

// The gate swallows 49 balls even though multi is 2 here, so a negative gate's quota does not
// follow multi.
TEST(Gates, ANegativeGateSwallowsFortyNineBalls) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(GateScene(55, 2, true, 300)));
  w.StepFrames(1);
  // The label counts down what the gate still swallows, and goes once it lets balls by.
  Text* label = w.Get<Text>("Gate/Label");
  EXPECT_EQ(label->text, "-49");
  for (int i = 0; i < 10; ++i) Through(w, i);
  EXPECT_EQ(label->text, "-39");
  // Balls B10 to B48 use up the remaining 39, and B49 to B54 then pass. The names count from 0, so
  // the fiftieth ball is B49 and six are left.
  for (int i = 10; i < 55; ++i) Through(w, i);
  EXPECT_FALSE(label->object().activeSelf());
  w.StepFrames(1);
  EXPECT_EQ(w.Find("Balls")->transform().childCount(), 6) << "balls 50 to 55 pass";
  EXPECT_NE(w.Find("Balls/B49"), nullptr);
  EXPECT_EQ(w.Find("Balls/B48"), nullptr);
  EXPECT_TRUE(w.Get<MultiCators>("Gate")->once);
}

// Script y grows downwards, so y 200 is above the maze and needs no turn. A finger on the right
// wants the top turned clockwise, which is 270 degrees about z, and one on the left wants 90.
TEST(RotatingMaze, TurnsItsTopTowardsTheFinger) {
  struct Case {
    float x, y;  // script coordinates
    float angle;
  };
  // The camera looks along +z at the maze from 10 units away: the maze sits mid-screen.
  const Case cases[] = {{540, 200, 0}, {1000, 960, 270}, {540, 1700, 180}, {100, 960, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(R"({ "name": "S", "objects": [
      { "name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{ "type": "Camera" }] },
      { "name": "Maze", "components": [{ "type": "RotateController" }] } ] })"));
    w.Down(c.x, c.y);
    w.StepSeconds(1);
    float z = w.Find("Maze")->transform().eulerAngles().z;
    // Wraps the difference into -180 to 180, so that angles either side of zero compare as close.
    // For z 359.6 against 0, 899.6 mod 360 is 179.6, and less 180 that is -0.4; plain subtraction
    // would give 359.6 and fail.
    EXPECT_NEAR(std::fmod(z - c.angle + 540, 360) - 180, 0, 1);
  }
}

// The pin's box is centred in front of the camera, so a press at mid-screen hits it. The animator
// starts disabled and the hint starts active, so a change in either shows that the pin was pulled.
std::string PinScene() {
  return R"({ "name": "S", "objects": [
    { "name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{ "type": "Camera" }] },
    { "name": "Pin", "components": [ { "type": "BoxCollider", "size": [2, 2, 2] },
        { "type": "Animator", "enabled": false }, { "type": "AudioSource" },
        { "type": "PullThePin", "animator": "/Pin", "sound": "/Pin", "helpCanvas": "/Hint" } ] },
    { "name": "Hint" } ] })";
}

TEST(Pins, ATapPullsAtReleaseAHoldAfterATenth) {
  struct Case {
    const char* name;
    double hold;   // seconds held before release
    double check;  // seconds after the press
    bool pulledByCheck;
  };
  const Case cases[] = {
      {"tap held 0.05 s, before release", 0.05, 0.03, false},
      {"tap held 0.05 s, at release", 0.05, 0.1, true},
      {"hold, before a tenth", 2, 0.06, false},
      {"hold, past a tenth", 2, 0.15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(PinScene()));
    w.StepFrames(1);
    auto* pin = w.Get<PullThePin>("Pin");
    w.Down(540, 960);
    double start = w->time();
    bool released = false;
    // Steps until check seconds after the press, lifting the finger once when hold has passed.
    // Only the second case gets as far as the release: the first stops looking at 0.03 s, and the
    // holds of 2 s outlast their checks.
    while (w->time() - start < c.check) {
      if (!released && w->time() - start >= c.hold) {
        w.Up();
        released = true;
      }
      w.StepFrames(1);
    }
    EXPECT_EQ(pin->isDone, c.pulledByCheck);
    EXPECT_EQ(w.Get<Animator>("Pin")->enabled(), c.pulledByCheck);
    EXPECT_EQ(w.Find("Hint")->activeSelf(), !c.pulledByCheck);
  }
}

TEST(Pins, ASecondTouchOnAPulledPinDoesNothing) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(PinScene()));
  w.StepFrames(1);
  auto* pin = w.Get<PullThePin>("Pin");
  pin->Pull();
  // Silences the first pull, so that a sound playing at the end could only come from the second.
  w.Get<AudioSource>("Pin")->Stop();
  pin->Pull();
  EXPECT_FALSE(w.Get<AudioSource>("Pin")->isPlaying());
}

std::string PhoneScene() {
  // The name is also woven into the absolute paths, so each phone's script points at its own
  // renderer and canvas. Body and back share one renderer, which is why the tests look at a single
  // material.
  auto phone = [](const char* name, float x) {
    return std::string(R"({ "name": ")") + name + R"(", "tag": "Full", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "isKinematic": true } ],
      "children": [ { "name": "Logic", "components": [ { "type": "MeshRenderer" }, { "type": "fullphone",
          "body": "/)" +
           name + R"(/Logic", "Backbody": "/)" + name + R"(/Logic", "overLoadedCanvas": "/)" + name +
           R"(/Logic/Over", "brokenTexture": "textures/screen_broken.png" } ],
          "children": [ { "name": "Over", "active": false } ] } ] })";
  };
  // Distances are laid out around PhoneA at the origin: the crate is 3 units above it, Shelf 3 to
  // the left and FarShelf 8, beyond the blast's reach of 5. Only the crate has a body to throw;
  // the shelves are bare colliders.
  return R"({ "name": "S", "objects": [ { "name": "UI", "components": [{ "type": "UIManager" }] },
    )" + phone("PhoneA", 0) +
         "," + phone("PhoneB", 2) + R"(,
    { "name": "Crate", "position": [0, 3, 0], "components": [ { "type": "BoxCollider" },
        { "type": "Rigidbody", "isKinematic": true } ] },
    { "name": "Shelf", "position": [-3, 0, 0], "components": [ { "type": "BoxCollider" } ] },
    { "name": "FarShelf", "position": [-8, 0, 0], "components": [ { "type": "BoxCollider" } ] } ] })";
}

TEST(OverloadedPhone, OneExplosionCracksEveryOverloadedScreenAndThrowsWhatIsNear) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(PhoneScene()));
  w.StepFrames(1);
  // Only PhoneA is overloaded, yet PhoneB's screen is expected to crack as well.
  w.Get<fullphone>("PhoneA/Logic")->OverLoad();
  EXPECT_TRUE(w.Find("PhoneA/Logic/Over")->activeSelf());
  w.StepSeconds(1.2);
  EXPECT_FALSE(w.Get<Collider>("Shelf")->isTrigger()) << "nothing before 1.3 s";
  w.StepSeconds(0.2);
  for (const char* p : {"PhoneA/Logic", "PhoneB/Logic"})
    EXPECT_TRUE(w.Get<MeshRenderer>(p)->material().HasTexture("_BaseMap")) << p;
  EXPECT_TRUE(w.Get<MeshRenderer>("PhoneB/Logic")->material().IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(w.Get<Collider>("Shelf")->isTrigger()) << "within 5 units, no body: a trigger, no force";
  EXPECT_FALSE(w.Get<Collider>("FarShelf")->isTrigger());
  auto* crate = w.Get<Rigidbody>("Crate");
  // The crate starts kinematic, so the blast has to free it before an upward speed can show.
  EXPECT_FALSE(crate->isKinematic());
  EXPECT_GT(crate->velocity().y, 1) << "thrown up";
  w.Get<fullphone>("PhoneA/Logic")->BrokenScreen();  // twice: the same cracked look
  EXPECT_TRUE(w.Get<MeshRenderer>("PhoneA/Logic")->material().HasTexture("_BaseMap"));
}

TEST(OverloadedPhone, TheChargerPullsAFullPhoneInAndOverloadsIt) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(PhoneScene()));
  w.StepFrames(1);
  Object& charger = *w->CreateObject("Charger");
  charger.transform().SetPosition({4, -1, 0});
  auto* pin = charger.AddComponent<ChargerPin>();
  w.StepFrames(1);
  pin->OnTriggerEnter(*w.Get<Collider>("PhoneB"));
  EXPECT_EQ(w.Find("PhoneB")->tag(), "Untagged");
  EXPECT_TRUE(w.Find("PhoneB/Logic/Over")->activeSelf());
  EXPECT_TRUE(w.Logged("boom!"));
  // Long enough for the pull to finish, but well short of the 1.3 s at which an overload explodes
  // and would disturb the phone's position.
  w.StepSeconds(0.3);
  EXPECT_NEAR(w.Find("PhoneB")->transform().position().x, 4, 1e-3);
  // The phone ends at the charger's x but at the pin's own YPos, not at the charger's height.
  EXPECT_NEAR(w.Find("PhoneB")->transform().position().y, pin->YPos, 1e-3);
}

// The ball's coin list starts with its base, so the stack is never empty at the start. Coins,
// gates and the end line lie 20 units away in z, so the ball does not touch them by itself and the
// tests choose the order of contacts.
std::string MazeScene(int passCount) {
  return R"({ "name": "S", "objects": [
    { "name": "UI", "components": [{ "type": "UIManager" }] },
    { "name": "Swipes", "components": [{ "type": "SwipeListener" }] },
    { "name": "Ball", "position": [0, 0.25, 0], "components": [ { "type": "SphereCollider", "isTrigger": true, "radius": 0.3 },
        { "type": "Rigidbody", "isKinematic": true },
        { "type": "BallMovement", "swipeListener": "/Swipes", "rayPos": "/Ball/Front", "coins": ["/Ball/Base"],
          "phoneObject": "/Ball/Phone", "finalPos": "/Final", "finalCam": "/FinalCam", "passCount": )" +
         std::to_string(passCount) + R"( } ],
      "children": [ { "name": "Front" }, { "name": "Base" }, { "name": "Phone" } ] },
    { "name": "Wall", "tag": "Wall", "position": [0, 0.25, -0.8], "components": [{ "type": "BoxCollider", "size": [3, 1, 0.2] }] },
    { "name": "Final", "position": [0, 3, 0] }, { "name": "FinalCam", "active": false },
    { "name": "Coin1", "position": [10, 0, 20], "tag": "Coin", "components": [{ "type": "BoxCollider", "isTrigger": true }] },
    { "name": "Coin2", "position": [13, 0, 20], "tag": "Coin", "components": [{ "type": "BoxCollider", "isTrigger": true }] },
    { "name": "Gate", "position": [16, 0, 20], "tag": "coinRemove", "components": [{ "type": "BoxCollider", "isTrigger": true }] },
    { "name": "Gate2", "position": [19, 0, 20], "tag": "coinRemove", "components": [{ "type": "BoxCollider", "isTrigger": true }] },
    { "name": "End", "position": [22, 0, 20], "tag": "End", "components": [{ "type": "BoxCollider", "isTrigger": true }] } ] })";
}

TEST(BallMaze, RestsOnTheNearestGridPointTiesToEven) {
  struct Case {
    Vec3 at, held;
  };
  // Halves go to the even neighbour: 3.5 becomes 4 but 2.5 becomes 2, and -2.5 becomes -2.
  // Rounding halves away from zero would give 3 and -3. The height is always held at 0.25,
  // whatever moveVal says.
  const Case cases[] = {{{3.5f, 2, -2.5f}, {4, 0.25f, -2}},
                        {{2.5f, 1, 0.4f}, {2, 0.25f, 0}},
                        {{-1.6f, 0, 7.49f}, {-2, 0.25f, 7}}};
  for (const Case& c : cases) {
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(MazeScene(3)));
    w.StepFrames(1);
    BallMovement& ball = *BallMovement::Instance.get();
    ball.moveVal = c.at;
    w.StepFrames(1);
    Vec3 p = w.Find("Ball")->transform().position();
    EXPECT_NEAR(glm::length(p - c.held), 0, 1e-4) << c.at.x << "," << c.at.z;
  }
}

TEST(BallMaze, SwipesRollUntilAWallAndIgnoreOthers) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(MazeScene(3)));
  w.StepFrames(1);
  BallMovement& ball = *BallMovement::Instance.get();
  ball.OnSwipe("Down");  // the wall is 0.8 in front: turned, not moved
  EXPECT_FALSE(ball.canMove);
  // The ball's front is its local -z side: no turn faces Down, towards the wall at negative z, and
  // 270 degrees about y faces +x for Right.
  EXPECT_NEAR(w.Find("Ball")->transform().eulerAngles().y, 0, 1e-3);
  ball.OnSwipe("Sideways");
  EXPECT_FALSE(ball.canMove);
  ball.OnSwipe("Right");
  EXPECT_TRUE(ball.canMove);
  EXPECT_NEAR(w.Find("Ball")->transform().eulerAngles().y, 270, 1e-3);
  ball.OnSwipe("Up");  // ignored while rolling
  EXPECT_EQ(ball.moveDirection, (Vec3{1, 0, 0}));
}

// The roll's path does not depend on the frame: at 30 fps the ball once snapped into the wall,
// and at the window's longest frame (0.1 s) it jumped through it and left the maze.
TEST(BallMaze, StopsAtTheSameCellAtAnyFrameTime) {
  for (double frame : {1.0 / 60, 1.0 / 120, 1.0 / 30, 0.1}) {
    SCOPED_TRACE(frame);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(MazeScene(3)));
    Object& wall = *w->CreateObject("WallR");  // its face at x 4.9
    wall.SetTag("Wall");
    wall.transform().SetPosition({5, 0.25f, 0});
    wall.AddComponent<BoxCollider>()->SetSize({0.2f, 1, 3});
    w->Step(frame);
    BallMovement::Instance->OnSwipe("Right");
    for (double t = 0; t < 1.5; t += frame) w->Step(frame);
    EXPECT_FALSE(BallMovement::Instance->canMove);
    // Cell 4 is the last grid point before the wall's face at 4.9; cell 5 would be inside the
    // wall. The tight tolerance also proves that the ball rests on the grid rather than against
    // the wall.
    EXPECT_NEAR(w.Find("Ball")->transform().position().x, 4, 1e-4);
  }
}

TEST(BallMaze, CoinsStackGatesTakeThemAndTheBaseStays) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(MazeScene(3)));
  w.StepFrames(1);
  BallMovement& ball = *BallMovement::Instance.get();
  for (const char* c : {"Coin1", "Coin2"}) ball.OnTriggerEnter(*w.Get<Collider>(c));
  ASSERT_EQ(ball.coins.size(), 3u);
  // Index 2 is the second coin, above the base and the first. The phone rides 0.1 above the top
  // coin, at 0.52.
  EXPECT_NEAR(ball.coins[2]->localPosition().y, 0.42f, 1e-5);
  EXPECT_NEAR(w.Find("Ball/Phone")->transform().localPosition().y, 0.52f, 1e-5);
  EXPECT_EQ(UIManager::instance->BonusCoin, 200);
  ball.OnTriggerEnter(*w.Get<Collider>("Gate"));
  EXPECT_EQ(ball.coins.size(), 2u);
  ball.OnTriggerEnter(*w.Get<Collider>("Gate2"));
  EXPECT_EQ(ball.coins.size(), 1u);
  EXPECT_FALSE(UIManager::instance->IsInvoking("BonusWinMethod"));
  Object& gate3 = *w->CreateObject("Gate3");
  gate3.SetTag("coinRemove");
  // Only the base is left now, so this gate has no coin to take. It stops the ball and schedules
  // the bonus win instead.
  ball.OnTriggerEnter(*gate3.AddComponent<BoxCollider>());
  EXPECT_EQ(ball.coins.size(), 1u) << "the base entry stays";
  EXPECT_EQ(ball.speed, 0);
  EXPECT_TRUE(UIManager::instance->IsInvoking("BonusWinMethod"));
  Object& coin3 = *w->CreateObject("Coin3");  // a later pick-up still has a top to stack on
  coin3.SetTag("Coin");
  ball.OnTriggerEnter(*coin3.AddComponent<BoxCollider>());
  EXPECT_EQ(ball.coins.size(), 2u);
}

TEST(BallMaze, TheEndLineSendsABigStackFlyingAndEveryEndingIsABonusWin) {
  for (int passCount : {3, 4}) {
    SCOPED_TRACE(passCount);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(MazeScene(passCount)));
    w.StepFrames(1);
    BallMovement& ball = *BallMovement::Instance.get();
    for (const char* c : {"Coin1", "Coin2"}) ball.OnTriggerEnter(*w.Get<Collider>(c));
    ball.OnTriggerEnter(*w.Get<Collider>("End"));
    // With the base, two coins make a stack of 3. That is enough for a passCount of 3 but not for
    // 4, where the bonus win is scheduled at once with no flight.
    bool flies = passCount == 3;
    EXPECT_EQ(w.Find("FinalCam")->activeSelf(), flies);
    EXPECT_EQ(UIManager::instance->IsInvoking("BonusWinMethod"), !flies);
    w.StepSeconds(1.2);
    if (flies) {
      EXPECT_NEAR(glm::length(w.Find("Ball/Phone")->transform().position() - Vec3{0, 3, 0}), 0, 1e-3);
      EXPECT_TRUE(UIManager::instance->IsInvoking("BonusWinMethod")) << "after the flight";
    }
    // No longer pending means it has run, because each case has already seen it scheduled: at the
    // end line without a flight, or after the flight.
    w.StepSeconds(1.5);
    EXPECT_FALSE(UIManager::instance->IsInvoking("BonusWinMethod")) << "the bonus win has run";
  }
}

}  // namespace
}  // namespace ampere::game
