#include <gtest/gtest.h>

#include <string>

#include "game/flow/ui_manager.h"
#include "game/puzzles/ball_zones.h"
#include "game/puzzles/fill_trigger.h"
#include "game/puzzles/maze_ball_script.h"
#include "game/puzzles/pull_the_pin.h"
#include "tests/puzzles/puzzle_scenes.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

using testing::TestWorld;

// Drops ball i of the "Balls" parent into the basket, as the engine's trigger contact does.
void Arrive(TestWorld& w, int i) {
  Object* ball = w.Find("Balls/B" + std::to_string(i));
  // A fatal assertion leaves only this helper, so the calling test carries on after a missing
  // ball.
  ASSERT_NE(ball, nullptr);
  w.Get<FillTrigger>("Basket")->OnTriggerEnter(*ball->GetComponent<Collider>());
}

TEST(Basket, FillsInColourStepsAndDrainsWhenFull) {
  struct Case {
    int count;
    std::vector<int> steps;  // colour step after each ball
  };
  // The step is the share of the basket filled, in tenths rounded down: with 20 to fill, 3 balls
  // give 30 / 20 = 1 and the first ball alone gives 0.
  const Case cases[] = {
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {20, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TestWorld w;
    // Three balls more than needed, so that one with index c.count is left to arrive after the
    // win.
    ASSERT_TRUE(w.OpenScene(BasketScene(c.count, c.count + 3, true)));
    w.StepFrames(2);
    FillTrigger& basket = *w.Get<FillTrigger>("Basket");
    for (int i = 0; i < c.count; ++i) {
      EXPECT_FALSE(basket.isWin) << "ball " << i;
      Arrive(w, i);
      EXPECT_EQ(basket.colorStep(), c.steps[i]) << "ball " << i;
    }
    EXPECT_TRUE(basket.isWin) << "the ball that fills the basket starts the drain";
    EXPECT_FLOAT_EQ(basket.addcount, c.count);
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(w.Find("Basket/Bar")->transform().localScale().y, 1.0f);
    w.StepSeconds(0.2);
    auto* fill = w.Get<MeshRenderer>("Basket");
    ASSERT_EQ(fill->materialCount(), 2);
    EXPECT_NEAR(fill->material(1).color.b, 10 / 255.0f, 1e-3) << "the second material shows the last step";
    EXPECT_EQ(fill->material(0).color, Color::White()) << "the first is left alone";
    Arrive(w, c.count);  // a ball after the win changes nothing
    // A ball the basket takes in is renamed, so finding this one under its old name shows it was
    // ignored.
    EXPECT_EQ(w.Find("Balls/B" + std::to_string(c.count))->name(), "B" + std::to_string(c.count));
    w.StepSeconds(2);
    EXPECT_NEAR(w.Find("Basket/Bar")->transform().localScale().y, 0.1f, 1e-3) << "drained into the phone";
    EXPECT_FALSE(UIManager::instance->callFail);
  }
}

TEST(Basket, GreyBallsAndRepeatsAreNotCounted) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(BasketScene(5, 3, false)));
  w.StepFrames(2);
  FillTrigger& basket = *w.Get<FillTrigger>("Basket");
  Arrive(w, 0);
  Object& grey = *w.Find("Balls/InBacket");
  EXPECT_TRUE(grey.GetComponent<Collider>()->isTrigger());
  EXPECT_FLOAT_EQ(basket.addcount, 0);
  grey.GetComponent<mazeBallScript>()->startColor = true;
  basket.OnTriggerEnter(*grey.GetComponent<Collider>());
  EXPECT_FLOAT_EQ(basket.addcount, 0) << "a ball already in the basket is ignored";
}

// A ball that fell in sinks to the floor between the walls and shrinks away where the player
// sees it, instead of dropping through the floor out of the world.
TEST(Basket, ABallThatFellInSinksToTheFloorAndGoes) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(BasketScene(10, 3, true)));
  w.StepFrames(2);
  Object* ball = w.Find("Balls/B2");  // at x 4, past the basket's right wall at x 1
  ball->GetComponent<Rigidbody>()->SetIsKinematic(false);
  Arrive(w, 2);
  EXPECT_TRUE(ball->GetComponent<Rigidbody>()->isKinematic()) << "held by the sink, not by gravity";
  w.StepSeconds(0.2);
  ASSERT_EQ(w.Find("Balls/InBacket"), ball);
  EXPECT_LT(ball->transform().localScale().x, 1.0f);
  w.StepSeconds(0.25);
  EXPECT_EQ(w.Find("Balls/InBacket"), nullptr) << "gone once it has sunk";
  EXPECT_FLOAT_EQ(w.Get<FillTrigger>("Basket")->addcount, 1) << "still counted";
}

TEST(Basket, TheSinkEndsOnTheFloorBetweenTheWalls) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(BasketScene(10, 3, true)));
  w.StepFrames(2);
  Object* ball = w.Find("Balls/B2");
  auto* basket = w.Get<FillTrigger>("Basket");
  basket->sinkSeconds = 10;  // slowed down to see where it ends
  Arrive(w, 2);
  w.StepSeconds(9.95);
  Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.x, 0.85f, 0.06f) << "inside the right side (box half width 1, ball radius 0.15)";
  EXPECT_NEAR(p.y, -0.35f, 0.06f) << "on the box's floor (-0.5) plus the radius";
}

// The loss check counts every ball still in play, wherever it went, after every removal.
TEST(Basket, FailsWhenTheLastBallInPlayIsGone) {
  struct Case {
    const char* name;
    bool moveOneOutside;  // one ball under the outside parent stays in play
    bool expectFail;
  };
  const Case cases[] = {{"all gone", false, true}, {"one outside the maze", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    // Three balls can never fill a basket of ten, so the level ends by loss or stays open.
    ASSERT_TRUE(w.OpenScene(BasketScene(10, 3, true)));
    w.StepFrames(2);
    auto* zone = w.Get<DestroyTrigger>("Zone");
    // B2 leaves the Balls parent but keeps its world position. A loss check that looked only under
    // Balls would wrongly report a failure here.
    if (c.moveOneOutside) w.Find("Balls/B2")->transform().SetParent(&w.Find("Outside")->transform(), true);
    Arrive(w, 0);
    zone->OnTriggerStay(*w.Find("Balls/B1")->GetComponent<Collider>());
    if (!c.moveOneOutside) zone->OnTriggerStay(*w.Find("Balls/B2")->GetComponent<Collider>());
    w.StepFrames(1);
    EXPECT_EQ(UIManager::instance->callFail, c.expectFail);
  }
}

TEST(Basket, PinModeDestroyZoneKeepsBallsOfSmallBaskets) {
  // The two counts bracket the limit in pin mode: the zone spares the ball with a basket of 20 and
  // destroys it with one of 25.
  for (int count : {20, 25}) {
    SCOPED_TRACE(count);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(BasketScene(count, 2, true, /*pinMode=*/true)));
    w.StepFrames(2);
    w.Get<DestroyTrigger>("Zone")->OnTriggerStay(*w.Find("Balls/B0")->GetComponent<Collider>());
    w.StepFrames(1);
    EXPECT_EQ(w.Find("Balls/B0") != nullptr, count == 20);
  }
}

TEST(Basket, AnEnemyInTheBasketRevealsItsChildAndGoes) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(BasketScene(5, 1, true)));
  w.StepFrames(2);
  w.Get<FillTrigger>("Basket")->OnTriggerEnter(*w.Find("Enemy")->GetComponent<Collider>());
  w.StepFrames(1);
  EXPECT_EQ(w.Find("Enemy"), nullptr);
  // Destroying an object takes its children along, so the child must have been detached from the
  // enemy first to be found here.
  ASSERT_NE(w.Find("Skull"), nullptr);
  EXPECT_TRUE(w.Find("Skull")->activeSelf());
}

// A grey ball takes colour in its third step of contact with a coloured ball, never from a grey one.
TEST(Basket, GreyBallsJoinAColourAfterTheirContactBudget) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(BasketScene(5, 3, false)));
  w.StepFrames(2);
  auto* grey = w.Get<mazeBallScript>("Balls/B0");
  auto* other = w.Get<mazeBallScript>("Balls/B1");
  Collision touch;
  touch.collider = w.Find("Balls/B1")->GetComponent<Collider>();
  // These two contacts must not use up the budget: if grey ones counted, the ball would turn at
  // the first contact after the other gains colour, not at the third.
  grey->OnCollisionStay(touch);
  grey->OnCollisionStay(touch);
  EXPECT_FALSE(grey->startColor) << "grey against grey";
  other->startColor = true;
  grey->OnCollisionStay(touch);
  grey->OnCollisionStay(touch);
  EXPECT_FALSE(grey->startColor);
  grey->OnCollisionStay(touch);
  EXPECT_TRUE(grey->startColor);
  EXPECT_FLOAT_EQ(grey->delay, 0.1f);
}

}  // namespace
}  // namespace ampere::game

namespace ampere::game {
namespace {

// Once nothing moves and the player has nothing left to do, a short basket ends the level.
TEST(Basket, AStillLevelWithNothingLeftToDoFails) {
  for (bool pinLeft : {false, true}) {
    SCOPED_TRACE(pinLeft ? "a pin still in place" : "nothing left to pull");
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(BasketScene(10, 3, false)));
    // The pin's mere presence counts as something left to do; nobody pulls it, so this row must
    // stay open.
    if (pinLeft) w->CreateObject("Pin")->AddComponent<PullThePin>();
    // The stillness limit lies between the two checks: no failure yet at 3.5 seconds, and failure
    // by 4.5 if no pin remains.
    w.StepSeconds(3.5);
    EXPECT_FALSE(UIManager::instance->callFail);
    w.StepSeconds(1);
    EXPECT_EQ(UIManager::instance->callFail, !pinLeft);
  }
}

// A ball rolling slowly along a level shelf never comes to rest: a crawl ends the level too, later.
TEST(Basket, AFreeBallThatOnlyCrawlsFailsAfterTheCrawlWait) {
  struct Case {
    float speed;
    bool fails;
  };
  for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.speed);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(BasketScene(10, 3, true)));
    w.StepFrames(2);
    auto* rb = w.Get<Rigidbody>("Balls/B2");
    rb->SetIsKinematic(false);
    w.StepFrames(1);
    rb->SetVelocity({c.speed, 0, 0});
    w.StepSeconds(9);
    EXPECT_FALSE(UIManager::instance->callFail) << "moving more than the stillness step";
    w.StepSeconds(3);
    EXPECT_EQ(UIManager::instance->callFail, c.fails);
  }
}

}  // namespace
}  // namespace ampere::game
