/*
 * Drives a phone on a moving carrier into an obstacle or a charger, then checks the state that
 * both sides are left in. Scene wraps the target's JSON and the carrier into one scene; each round
 * opens it in a fresh world, sets the shield, tag or turn option, and then lets Arrive bring the
 * two together. The options must be set before Arrive, since contact happens during the slide and
 * the checks read its outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/phone_levels/player.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

// A phone on its carrier, 3 units below whatever the case puts at the origin.
std::string Scene(const std::string& target) {
  return R"({ "name": "S", "objects": [ )" + target + R"(,
    { "name": "Mover", "position": [0, 0, -3], "children": [
      { "name": "Phone", "tag": "Player", "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.2, 1.2] },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "Player", "_collider": "Mover/Phone", "lowBattery": "Mover/Phone/Low",
          "fullBattery": "Mover/Phone/Full", "ShieldCase": "Mover/Phone/Shield", "phoneCases": "Mover/Phone/Case" } ],
        "children": [ { "name": "Low" }, { "name": "Full", "active": false },
                      { "name": "Shield", "active": false }, { "name": "Case" } ] } ] } ] })";
}

const char* kRock = R"({ "name": "Shelf", "children": [
    { "name": "Rock", "tag": "Obstacle", "components": [
      { "type": "BoxCollider" }, { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] } ] })";

// Slides the carrier onto the origin over a few physics steps.
void Arrive(testing::TestWorld& w) {
  Transform& mover = w.Find("Mover")->transform();
  // From z = -3, steps of 0.25 reach 0 after 12 passes. The cap of 30 ends the loop even if
  // something holds the carrier back. Stepping a frame after each small move lets physics see the
  // overlap, which one big jump could skip.
  for (int i = 0; i < 30 && mover.position().z < 0; ++i) {
    mover.SetPosition(mover.position() + Vec3{0, 0, 0.25f});
    w.StepFrames(1);
  }
}

TEST(Phone, AnObstacleHitWithAndWithoutTheShield) {
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield on" : "no shield");
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(Scene(kRock)));
    w.StepFrames(1);
    Player& phone = *Player::instance.get();
    if (shield) phone.ActiveShield();
    EXPECT_EQ(w.Find("Mover/Phone/Shield")->activeSelf(), shield);
    Arrive(w);
    // A hit detaches the rock, so its path changes from Shelf/Rock to the root path Rock. Trying
    // both keeps the lookup working if the rock was not knocked loose, and the parent check below
    // then reports it.
    Object* found = w.Find("Rock") ? w.Find("Rock") : w.Find("Shelf/Rock");
    ASSERT_NE(found, nullptr);
    Object& rock = *found;
    EXPECT_EQ(phone.tag(), "Untagged") << "a hit untags the phone either way";
    EXPECT_TRUE(w.Logged(shield ? "Protected!" : "Oops!"));
    EXPECT_FALSE(phone.hasShield);
    EXPECT_EQ(rock.tag(), shield ? "Untagged" : "Obstacle");
    EXPECT_EQ(rock.transform().parent(), nullptr) << "the rock is knocked loose";
    EXPECT_FALSE(rock.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(phone.rb->isKinematic(), shield) << "only a broken phone is thrown";
    EXPECT_EQ(phone._collider->isTrigger(), shield);
    EXPECT_FALSE(w.Find("Mover/Phone/Shield")->activeSelf());
    EXPECT_TRUE(w.Find("Mover/Phone/Case")->activeSelf());
    if (!shield) {
      w.StepSeconds(0.3);
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f) << "slow motion after the hit";
      // Long enough for the slowed clock to return to normal; the check before it shows that the
      // slowdown did begin.
      w.StepSeconds(4);
      EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    }
  }
}

TEST(Phone, TheChargerCatchesThePhoneWithAndWithoutTheTurn) {
  struct Case {
    const char* name;
    bool notUsingRotation;
    bool untagged;     // the phone broke on the way
    bool chargedSoon;  // 0.1 s after the catch
    bool chargedLater;
  };
  const Case cases[] = {
      {"straight in", true, false, true, true},
      {"turned in over half a second", false, false, false, true},
      {"a broken phone is not caught", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestWorld w;
    std::string charger = R"({ "name": "Charger", "tag": "ChargerPin", "components": [
        { "type": "BoxCollider", "isTrigger": true },
        { "type": "ChargerPin", "time": 0.5, "targetRotation": [0, 90, 0], "notUsingRotation": )" +
                          std::string(c.notUsingRotation ? "true" : "false") + "}]}";
    ASSERT_TRUE(w.OpenScene(Scene(charger)));
    w.StepFrames(1);
    // Contact with the charger is the same as in the first case; the missing Player tag alone must
    // prevent the catch.
    if (c.untagged) w.Find("Mover/Phone")->SetTag("Untagged");
    Arrive(w);
    // The turn lasts 0.5 s, so 0.1 s shows it unfinished, while the further 0.6 s below takes the
    // total to 0.7 s, past its end.
    w.StepSeconds(0.1);
    Object& full = *w.Find("Mover/Phone/Full");
    EXPECT_EQ(full.activeSelf(), c.chargedSoon);
    w.StepSeconds(0.6);
    EXPECT_EQ(full.activeSelf(), c.chargedLater);
    EXPECT_EQ(w.Find("Mover/Phone/Low")->activeSelf(), !c.chargedLater);
    // A catch switches the charger's collider off, so it stays on just in the round with the
    // broken phone.
    EXPECT_EQ(w.Find("Charger")->GetComponent<Collider>()->enabled(), c.untagged) << "one catch per charger";
    float yaw = w.Find("Mover")->transform().localEulerAngles().y;
    EXPECT_NEAR(yaw, c.notUsingRotation ? 0 : 90, 0.5f);
  }
}

}  // namespace
}  // namespace ampere::game
