/*
 * Plays the booted first level to each way it can end and checks what the player and the analytics
 * get: panel, keys, coins, events and the scene that follows. The tests call the level controller
 * directly instead of pressing its buttons, then step game time until the delayed end has run.
 * Each test needs Boot() first, because the controller and the player exist only once a level has
 * started. Tables of cases rebuild the world and the SDK for every row, so no stored value carries
 * over. Event checks take EventCount() beforehand and compare only what was recorded after it.
 */
#include "engine/anim/animator.h"
#include "game/flow/stall_watch.h"
#include "game/phone_levels/movement.h"
#include "game/phone_levels/player.h"
#include "game/settings/sound_manager.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

using Events_ = std::vector<std::string>;

// Picked keys count at once but are stored only by a win. Starting with 1 and picking 1 gives a
// count of 2, yet after a fail the store still holds 1. A count of 3 opens the chest instead of
// the win panel and stores 0.
TEST_F(FlowTest, WinAndFailWithKeysAndCoins) {
  struct Case {
    const char* name;
    int keysBefore, picked;
    bool win;
    const char* panel;
    int keysStored, coins;
  };
  const Case cases[] = {
      {"win with one key", 0, 1, true, "Canvas/WinPanel", 1, 500},
      {"third key opens the chest", 2, 1, true, "Canvas/ChestPanel", 0, 500},
      {"a fourth key is ignored", 3, 1, true, "Canvas/ChestPanel", 0, 500},
      {"fail keeps the last win's keys", 1, 1, false, "Canvas/FailPanel", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already made a default SDK, and the previous row left its world behind. Dropping
    // both here makes the next P() or W() call build a new world with a fresh store. The keys must
    // therefore be set after this and before Boot().
    TearDown();
    MakeSdk(Config());
    P().SetInt("Keys", c.keysBefore);
    ASSERT_TRUE(Boot());
    for (int i = 0; i < c.keysBefore; ++i)
      EXPECT_TRUE(Active("Canvas/HUD/Keys/Slot" + std::to_string(i + 1) + "/Filled"));
    for (int i = 0; i < c.picked; ++i) Ui().KeyCollecting();
    EXPECT_EQ(Ui().collectedKeysCount, std::min(3, c.keysBefore + c.picked)) << "counted at once";
    W().StepSeconds(0.8);
    // With three keys already held there is no further slot to fill, so the pick-up has nothing to
    // show and only the cap of three above applies.
    if (c.keysBefore < 3) {
      EXPECT_TRUE(Active("Canvas/HUD/Keys/Slot" + std::to_string(c.keysBefore + 1) + "/Filled"));
      EXPECT_FALSE(Active("Canvas/MovingKey"));
    }
    if (c.win)
      Ui().win(0.1f);
    else
      Ui().fail(0.1f);
    W().StepSeconds(0.2);
    EXPECT_TRUE(Active(c.panel));
    // The leaderboard accompanies the plain win panel only; the chest and the fail panel both come
    // without it.
    EXPECT_EQ(Active("Canvas/LeaderBoard"), std::string(c.panel) == "Canvas/WinPanel");
    EXPECT_FALSE(Active("Canvas/HUD/Keys"));
    EXPECT_EQ(P().GetInt("Keys"), c.keysStored);
    EXPECT_EQ(P().GetInt("coins"), c.coins);
    EXPECT_EQ(TextOf("Canvas/HUD/Coins/CoinText"), std::to_string(c.coins));
  }
}

// Whatever reaches the controller second, the first outcome stands: a basket that filled
// (the win on its way) is not lost to a hazard that breaks the phone after it, and a lost level
// is not won by a late charge. The skip-level video stays a way on after a fail.
TEST_F(FlowTest, TheFirstOutcomeStands) {
  enum class Then { Fail, Win, BreakPhone };
  struct Case {
    const char* name;
    bool winFirst;
    float firstDelay;
    Then then;
    const char* open;
    const char* closed;
    const char* event;
  };
  // In the second row the win is due 2.5 s after its call. The fail comes at 0.2 s with a 0.5 s
  // delay, so it would be due at about 0.7 s, well ahead of the win. The outcome is thus settled
  // by the order of the calls, not by whose delay runs out first.
  const Case cases[] = {
      {"fail after the win", true, 0.1f, Then::Fail, "Canvas/WinPanel", "Canvas/FailPanel",
       "missionCompleted"},
      {"a quicker fail while the win waits", true, 2.5f, Then::Fail, "Canvas/WinPanel", "Canvas/FailPanel",
       "missionCompleted"},
      {"the phone breaks after the win", true, 0.1f, Then::BreakPhone, "Canvas/WinPanel", "Canvas/FailPanel",
       "missionCompleted"},
      {"win after the fail", false, 0.1f, Then::Win, "Canvas/FailPanel", "Canvas/WinPanel", "missionFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config());
    ASSERT_TRUE(Boot());
    size_t before = EventCount();
    if (c.winFirst)
      Ui().win(c.firstDelay);
    else
      Ui().fail(c.firstDelay);
    W().StepSeconds(0.2);
    switch (c.then) {
      case Then::Fail: Ui().fail(0.5f); break;
      case Then::Win: Ui().win(0.5f); break;
      // Here the loss comes from the player object and not from a direct fail() call, so the rule
      // is also checked for a hazard's way in.
      case Then::BreakPhone: Player::instance->BrokenScreen(); break;
    }
    // Must outlast the longest first delay: 0.2 s + 3 s covers the 2.5 s win, and the second
    // outcome's 0.5 s as well.
    W().StepSeconds(3);
    EXPECT_TRUE(Active(c.open));
    EXPECT_FALSE(Active(c.closed));
    // Ends of both kinds are counted, so a second outcome that only reported itself, without
    // opening its panel, would still be caught.
    int ends = 0;
    for (const std::string& e : Events(before))
      if (e.starts_with("missionCompleted") || e.starts_with("missionFailed")) {
        ++ends;
        EXPECT_TRUE(e.starts_with(c.event)) << e;
      }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(P().GetInt("coins"), c.winFirst ? 500 : 0);
  }
}

// The stall net: once the aim is spent and the phone has stopped short of the charger, the level
// is lost a few seconds later; while the phone still moves, or before the shot, it waits.
TEST_F(FlowTest, AStalledLevelTakesItsFailPath) {
  ASSERT_TRUE(Boot());  // Level1: the aim
  // Set by hand because no touch starts the game in this test.
  Ui().startgame = true;
  Movement* aim = W()->FindObjectOfType<Movement>();
  ASSERT_TRUE(aim);
  W().StepSeconds(StallWatch::kStillSeconds + 1);
  EXPECT_FALSE(Ui().callFail) << "the shot is still to come";

  aim->isReleased = true;  // shot, and come to rest (no path to travel)
  Transform& phone = Player::instance->transform();
  // Each frame moves the phone 0.01, about 1.8 in all over the 180 frames. Movement this slow must
  // still count as moving and hold the stall off.
  for (int i = 0; i < 3 * 60; ++i) {  // three seconds of the phone still creeping along
    phone.SetPosition(phone.position() + Vec3{0, 0, 0.01f});
    W().StepFrames(1);
  }
  EXPECT_FALSE(Ui().callFail) << "it moves";
  // The still time is counted anew from the last movement, and the extra second leaves a margin.
  // Using the constant keeps the test right if the limit is changed.
  W().StepSeconds(StallWatch::kStillSeconds + 1);
  EXPECT_TRUE(Ui().callFail);
  W().StepSeconds(1);
  EXPECT_TRUE(Active("Canvas/FailPanel"));
  EXPECT_FALSE(Active("Canvas/WinPanel")) << "never a hidden win";
}

TEST_F(FlowTest, KeyPickUpPlaysTheCoinClipOnce) {
  ASSERT_TRUE(Boot());
  Ui().KeyCollecting();
  ASSERT_TRUE(SoundManager::instance);
  // A reference to the source's own list; the size is asserted before the first entry is read.
  auto& played = SoundManager::instance->AS->oneShotsPlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, SoundManager::instance->coinUp.asset);
}

TEST_F(FlowTest, FailRunsOnceAndBlocksTheNearMiss) {
  ASSERT_TRUE(Boot());
  Animator* banner = W().Get<Animator>("Canvas/NearMiss");
  for (int i = 0; i < 4; ++i) Ui().CallNearMiss();
  EXPECT_EQ(banner->triggersSet().size(), 4u);
  // The number is that of the next burst: four calls use 0, 1, 2, 0 and leave 1.
  EXPECT_EQ(Ui().nearMissno, 1) << "bursts in turn: 0, 1, 2, then 0 again";
  Ui().fail(0.5f);
  Ui().CallNearMiss();
  EXPECT_EQ(banner->triggersSet().size(), 4u) << "no near miss once a fail is pending";
  // Taken while the first fail is still waiting out its delay, since its events are recorded when
  // the delay ends. The second fail() and the direct FailMethod() must add nothing to that one
  // pair.
  size_t before = EventCount();
  Ui().fail(0.5f);
  W().StepSeconds(1.0);
  Ui().FailMethod();
  EXPECT_EQ(Events(before), (Events_{"missionFailed missionID=1 missionStartedType=New",
                                     "rvImpression location=Skip Level adReady=1 lastMissionID=1"}));
}

TEST_F(FlowTest, MissionEventsAcrossFailRetryAndSkip) {
  ASSERT_TRUE(Boot());
  Ui().fail(0.5f);
  W().StepSeconds(0.6);
  Ui().OnRetryButtonPress();  // interstitial, then the reload
  ASSERT_TRUE(NextLevel());
  Ui().fail(0.5f);
  W().StepSeconds(0.6);
  Ui().SkipReward();  // watched: the level counts as completed
  ASSERT_TRUE(NextLevel());
  EXPECT_EQ(Scene(), 2);
  // Read from the first event, so the list covers the whole run across both reloads. An extra,
  // missing or reordered event fails the comparison.
  EXPECT_EQ(Events(), (Events_{
                          "missionStarted missionID=1 missionStartedType=New",
                          "missionFailed missionID=1 missionStartedType=New",
                          "rvImpression location=Skip Level adReady=1 lastMissionID=1",
                          "missionStarted missionID=1 missionStartedType=Retry",
                          "missionFailed missionID=1 missionStartedType=Retry",
                          "rvImpression location=Skip Level adReady=1 lastMissionID=1",
                          "rvClicked location=Skip Level adReady=1 lastMissionID=1",
                          "rvWatched location=Skip Level lastMissionID=1",
                          "missionCompleted missionID=1 missionStartedType=Retry",
                          "missionStarted missionID=2 missionStartedType=New",
                      }));
  EXPECT_EQ(P().GetInt("level"), 2);
  EXPECT_EQ(P().GetInt("coins"), 0) << "a skipped level pays nothing";
  EXPECT_TRUE(W().Logged("Rewarded Ad: True"));
  // The SDK fed the same events to the player-info records.
  auto& info = Korrin::ZelkPlugins::RuvoInfoService::Instance();
  EXPECT_EQ(info.GetCurrentMissionID(), 2);
  // The two failures before it no longer count, because the skip was reported as a completed
  // mission.
  EXPECT_EQ(info.GetMissionFailedStreak(), 0);
}

// The completion is expected as Retry although the level was never reloaded: the fail before it is
// enough to change the type.
TEST_F(FlowTest, RewardedVideoFlow) {
  struct Case {
    const char* name;
    bool ready, watched;
    Events_ events;  // after the fail panel's impression
    bool leftTheLevel;
    bool popup;
  };
  const Case cases[] = {
      {"watched",
       true,
       true,
       {"rvClicked location=Skip Level adReady=1 lastMissionID=1",
        "rvWatched location=Skip Level lastMissionID=1",
        "missionCompleted missionID=1 missionStartedType=Retry",
        "missionStarted missionID=2 missionStartedType=New"},
       true,
       false},
      {"skipped", true, false, {"rvClicked location=Skip Level adReady=1 lastMissionID=1"}, false, false},
      {"not ready",
       false,
       true,
       {"rvClicked location=Skip Level adReady=0 lastMissionID=1",
        "rvClicked location=Skip Level adReady=0 lastMissionID=1"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config(c.ready, c.watched));
    ASSERT_TRUE(Boot());
    Ui().fail(0.1f);
    W().StepSeconds(0.2);
    size_t before = EventCount();
    Ui().SkipReward();
    if (!c.ready) Ui().SkipReward();  // pressed twice: two clicks, the popup twice
    // Also serves as the wait. If no new level comes, it steps the full 10 s and returns false,
    // which gives a popup time to close.
    bool left = NextLevel();
    EXPECT_EQ(left, c.leftTheLevel);
    EXPECT_EQ(Events(before), c.events);
    EXPECT_FALSE(Active("Canvas/NoVideoPopup")) << "shown or not, it is gone seconds later";
    if (c.popup) {
      // The popup has gone by now, so the animator's record of triggers is what shows it appeared,
      // once per press.
      EXPECT_EQ(W().Get<Animator>("Canvas/NoVideoPopup/Box")->triggersSet().size(), 2u);
    }
    if (!c.leftTheLevel) {
      EXPECT_TRUE(Active("Canvas/FailPanel")) << "the offer stays open";
      // A video not watched to its end, or never shown, must not save any progress.
      EXPECT_FALSE(P().HasKey("level"));
    }
  }
}

TEST_F(FlowTest, RetryReloadsWithOrWithoutAnInterstitial) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "interstitial shown" : "no interstitial");
    TearDown();
    MakeSdk(Config(true, true, ready));
    ASSERT_TRUE(Boot());
    Ui().fail(0.1f);
    W().StepSeconds(0.2);
    Ui().OnRetryButtonPress();
    // With no interstitial to show, the reload must still happen; otherwise the player would be
    // stuck on the fail panel.
    ASSERT_TRUE(NextLevel()) << "play goes on once the SDK lets it";
    EXPECT_EQ(Scene(), 1);
    EXPECT_FALSE(Active("Canvas/FailPanel"));
  }
}

TEST_F(FlowTest, BonusWinAsksForAnInterstitialAtOnce) {
  ASSERT_TRUE(Boot());
  // Set before the bonus win, whose panel shows this amount on both the button and the collected
  // text.
  Ui().BonusCoin = 300;
  Ui().Bonuswin(0.2f);
  W().StepSeconds(0.3);
  EXPECT_TRUE(Active("Canvas/BonusPanel"));
  EXPECT_EQ(TextOf("Canvas/BonusPanel/BonusButton"), "FREE 300");
  EXPECT_EQ(TextOf("Canvas/BonusPanel/Collected"), "300");
  EXPECT_TRUE(W().Logged("publisher SDK: interstitial at \"LevelComplete\""));
  EXPECT_EQ(Scene(), 1) << "its continue callback does nothing";
  size_t before = EventCount();
  Ui().BonusReward();
  ASSERT_TRUE(NextLevel());
  // Only the bonus is paid; the 500 coins of an ordinary win are not added.
  EXPECT_EQ(P().GetInt("coins"), 300);
  EXPECT_EQ(Events(before)[0], "rvClicked location=Bonus RewardCoins adReady=1 lastMissionID=1");
}

TEST_F(FlowTest, ShieldOfferImpressionAndReward) {
  ASSERT_TRUE(Boot());
  // Shown at wake-up, as an A/B group does.
  W()->AddSceneLoadedListener([](ampere::Scene&) {
    if (Object* shield = World::current()->Find("Canvas/HUD/Shield")) shield->SetActive(true);
  });
  // The listener has to be in place before the reload, since it acts on the newly loaded scene.
  // Counting from here leaves out the events of the first start.
  size_t before = EventCount();
  Ui().RetryLevel();
  ASSERT_TRUE(NextLevel());
  // The mission type stays New because RetryLevel() is called here without a fail before it.
  EXPECT_EQ(Events(before), (Events_{"missionStarted missionID=1 missionStartedType=New",
                                     "rvImpression location=ShieldReward adReady=1 lastMissionID=1"}));
  Ui().ShieldReward();
  W().StepSeconds(1);
  EXPECT_FALSE(Active("Canvas/HUD/Shield")) << "the offer is hidden once earned";
  EXPECT_EQ(Events(before).back(), "rvWatched location=ShieldReward lastMissionID=1");
}

TEST_F(FlowTest, RateUsAtEveryStartOfLevelFour) {
  // Stored before Boot(), so that the first level start already reads it.
  P().SetInt("levelnumber", 4);
  ASSERT_TRUE(Boot());
  EXPECT_EQ(sdk_->rateUsPopups(), 1);
  Ui().RetryLevel();
  ASSERT_TRUE(NextLevel());
  // The same SDK object lives through the reload, so its count adds up: one popup per start.
  EXPECT_EQ(sdk_->rateUsPopups(), 2);
}

}  // namespace
}  // namespace ampere::game
