// Places where a player could be stuck for good: the no-video popup over the fail panel, the
// bonus panel's two controls, and a slow motion cut short by a scene load.
#include "engine/anim/animator.h"
#include "game/phone_levels/player.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

using Events_ = std::vector<std::string>;

// Pressed as a player would: `click` refuses a control another element covers.
TEST_F(FlowTest, TheNoVideoPopupIsANoticeOverAPanelThatStaysUsable) {
  MakeSdk(Config(false));
  ASSERT_TRUE(Boot());
  Ui().fail(0.1f);
  W().StepSeconds(0.2);
  size_t before = EventCount();

  ASSERT_TRUE(W().PlayScript("click Canvas/FailPanel/SkipButton\nwait 0.5\n"));
  EXPECT_TRUE(Active("Canvas/NoVideoPopup"));
  EXPECT_EQ(TextOf("Canvas/NoVideoPopup/Box"), "No video available right now");
  W().StepSeconds(2.5);
  EXPECT_FALSE(Active("Canvas/NoVideoPopup")) << "the notice hides itself";
  EXPECT_TRUE(Active("Canvas/FailPanel"));

  // A second click shows it again; the retry under it still takes its press.
  ASSERT_TRUE(W().PlayScript("click Canvas/FailPanel/SkipButton\nwait 0.3\n"));
  EXPECT_TRUE(Active("Canvas/NoVideoPopup"));
  EXPECT_EQ(W().Get<Animator>("Canvas/NoVideoPopup/Box")->triggersSet(), (Events_{"play", "play"}));
  ASSERT_TRUE(W().PlayScript("click Canvas/FailPanel/RetryButton\n"));
  ASSERT_TRUE(NextLevel());
  EXPECT_EQ(Events(before), (Events_{"rvClicked location=Skip Level adReady=0 lastMissionID=1",
                                     "rvClicked location=Skip Level adReady=0 lastMissionID=1",
                                     "missionStarted missionID=1 missionStartedType=Retry"}));
}

TEST_F(FlowTest, BothBonusControlsLeadOnToTheNextLevel) {
  struct Case {
    const char* control;
    int coins;
  };
  const Case cases[] = {{"Canvas/BonusPanel/BonusButton", 300}, {"Canvas/BonusPanel/NoThanks", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    TearDown();
    MakeSdk(Config());
    ASSERT_TRUE(Boot());
    Ui().BonusCoin = 300;
    Ui().Bonuswin(0.1f);
    W().StepSeconds(1);  // the panel and its interstitial
    ASSERT_TRUE(Active("Canvas/BonusPanel"));
    ASSERT_TRUE(W().PlayScript(std::string("click ") + c.control + "\n"));
    ASSERT_TRUE(NextLevel()) << "the player is not left on the panel";
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(P().GetInt("coins"), c.coins);
    int interstitials = 0;
    for (auto& l : Log::History())
      interstitials += l.text.find("interstitial at \"LevelComplete\"") != std::string::npos;
    EXPECT_EQ(interstitials, 1) << "only the one the panel asked for when it opened";
  }
}

TEST_F(FlowTest, ARetryDuringSlowMotionPlaysTheLevelAtFullSpeed) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Player::instance);
  Player::instance->StartRoutine(Player::instance->SlowMo());
  W().StepSeconds(0.5);
  ASSERT_LT(W()->timeScale(), 1.0f) << "slow motion is running";
  Ui().OnRetryButtonPress();
  ASSERT_TRUE(NextLevel());
  double game = W()->time(), real = W()->unscaledTime();
  W().StepSeconds(3);
  EXPECT_NEAR(W()->time() - game, W()->unscaledTime() - real, 1e-6);
}

}  // namespace
}  // namespace ampere::game
