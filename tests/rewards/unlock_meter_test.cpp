// The phone unlock meter on the win screen of a shipped level: its value and label across wins
// and runs, the full meter and its claim, no star phone left, and damaged stored values.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/event_system.h"
#include "game/rewards/phone_fill.h"
#include "game/rewards/phone_shop_manager.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

const std::string kMeter = "Canvas/WinPanel/UnlockMeter/";
const std::string kBar = "Canvas/MultiplierBar";

class MeterTest : public FlowTest {
 protected:
  // Wins the current level and lets the meter's fill run to its end.
  void Win() {
    // One second is enough for the fill to end. The label and the faces are read only after that,
    // since they change with the animation.
    Ui().WinMethod();
    W().StepSeconds(1.0);
  }
  phoneFill& Meter() { return *W().Get<phoneFill>("Canvas/WinPanel/UnlockMeter"); }
  // The fallback of -1 cannot be mistaken for progress, which is 0 or more.
  float Stored() { return P().GetFloat("fillVal", -1); }
};

// Each win adds 1.45 towards a full meter of 10. The label cuts the percentage down to whole tens:
// 4.35 is 43.5% and reads 40%, 8.7 reads 80%. The seventh win reaches 10.15 and fills it.
TEST_F(MeterTest, EachWinAddsAStepAndTheSeventhFillsTheMeter) {
  ASSERT_TRUE(Boot());
  struct Step {
    float value;
    const char* label;
  };
  const Step steps[] = {{1.45f, "10% UNLOCKED"}, {2.9f, "20% UNLOCKED"},  {4.35f, "40% UNLOCKED"},
                        {5.8f, "50% UNLOCKED"},  {7.25f, "70% UNLOCKED"}, {8.7f, "80% UNLOCKED"}};
  // Holds -1 until the first win has picked a star phone; after that, each win must find the same
  // one stored.
  int target = -1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    Win();
    EXPECT_NEAR(Stored(), s.value, 1e-4);
    EXPECT_EQ(TextOf(kMeter + "FillFace/Percent"), s.label);
    EXPECT_TRUE(Active(kBar)) << "the multiplier bar follows a meter that is not full";
    EXPECT_FALSE(Active(kMeter + "UnlockFace"));
    // 1 means that a target is picked and still being filled. It goes back to 0 when the meter is
    // full, so that the next win picks another.
    EXPECT_EQ(P().GetInt("isphoneselected", 0), 1);
    if (target < 0) target = P().GetInt("GotStarPhoneValue", -1);
    EXPECT_EQ(P().GetInt("GotStarPhoneValue", -1), target) << "the target stays until it is filled";
    Ui().OnNextbuttonPress();
    ASSERT_TRUE(NextLevel());
  }
  size_t events = EventCount();
  Win();
  EXPECT_EQ(TextOf(kMeter + "FillFace/Percent"), "100% UNLOCKED");
  EXPECT_TRUE(Active(kMeter + "UnlockFace"));
  EXPECT_FALSE(Active(kMeter + "FillFace"));
  EXPECT_FALSE(Active(kBar)) << "the unlock face takes the bar's place";
  EXPECT_TRUE(Active(kMeter + "Rig/Turntable/Preview/Stars/Star" + std::to_string(target)));
  // The meter restarts from 0; the surplus of 0.15 is not carried over.
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(P().GetInt("isphoneselected", -1), 0);
  EXPECT_EQ(P().GetInt("PhoneStar" + std::to_string(target) + "fill", 0), 1) << "earned at once";
  std::string location = "location=PhoneCase_" + std::to_string(target) + "_Unlock";
  int impressions = 0;
  // Counts only impressions for this target's location, because a win can log other video events
  // too.
  for (auto& e : Events(events))
    impressions += e.find("rvImpression") == 0 && e.find(location) != std::string::npos;
  EXPECT_EQ(impressions, 1);

  // The next win starts over from 0 towards another star phone.
  Ui().OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  Win();
  EXPECT_EQ(TextOf(kMeter + "FillFace/Percent"), "10% UNLOCKED");
  // The filled phone is now earned and no longer in the locked list, so it cannot be drawn again.
  EXPECT_NE(P().GetInt("GotStarPhoneValue", -1), target);
}

// Filling the meter only earns the phone. Wearing it takes the video, and without one the unlock
// face stays up and the level does not change.
TEST_F(MeterTest, AFullMeterIsClaimedOnlyByAWatchedVideo) {
  struct Case {
    const char* name;
    bool ready, watched;
  };
  const Case cases[] = {{"watched", true, true}, {"skipped", true, false}, {"no video", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config(c.ready, c.watched));
    ASSERT_TRUE(Boot());
    P().SetFloat("fillVal", 8.7f);  // 10.15 after this win
    Win();
    ASSERT_TRUE(Active(kMeter + "UnlockFace"));
    // Read before the claim, because a successful one leaves this scene and its meter behind.
    int target = Meter().unlockedNo;
    int scene = Scene();
    ASSERT_TRUE(W()->GetSystem<EventSystem>()->Click(kMeter + "UnlockFace/Claim").empty());
    // Long enough for the video and, after a claim, for the next level to load.
    W().StepSeconds(6);
    std::string item = "PhoneStar" + std::to_string(target);
    if (c.watched) {
      EXPECT_EQ(P().GetInt("starphoneunlocked", -1), target);
      EXPECT_EQ(P().GetInt(item, 0), 1);
      EXPECT_EQ(P().GetInt(item + "fill", -1), 0);
      EXPECT_NE(Scene(), scene) << "a claimed phone goes on to the next level";
    } else {
      EXPECT_EQ(P().GetInt("starphoneunlocked", -1), -1);
      EXPECT_EQ(P().GetInt(item + "fill", 0), 1) << "the phone stays earned for the shop";
      EXPECT_EQ(Scene(), scene);
      EXPECT_TRUE(Active(kMeter + "UnlockFace"));
    }
  }
}

TEST_F(MeterTest, WithNoStarPhoneLeftTheBarComesAtOnce) {
  ASSERT_TRUE(Boot());
  for (int k = 0; k < 6; ++k) P().SetInt("PhoneStar" + std::to_string(k), 1);
  Ui().RetryLevel();  // the shop reads its items with the next scene
  ASSERT_TRUE(NextLevel());
  // This progress is dropped, not added to: with no target left the value restarts and the win
  // leaves 1.45 rather than 6.45.
  P().SetFloat("fillVal", 5);
  Ui().WinMethod();
  // Two frames instead of a full second, as the bar must not wait for a fill that does not run.
  W().StepFrames(2);
  EXPECT_TRUE(Active(kBar));
  EXPECT_FALSE(Active("Canvas/WinPanel/UnlockMeter"));
  EXPECT_NEAR(Stored(), 1.45f, 1e-4);
}

// The step must be stored when the win is counted, not when the animation ends, or leaving after
// 0.1 seconds would lose it.
TEST_F(MeterTest, ANextPressedDuringTheFillKeepsTheStep) {
  ASSERT_TRUE(Boot());
  Ui().WinMethod();
  W().StepSeconds(0.1);
  Ui().OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  EXPECT_NEAR(Stored(), 1.45f, 1e-4);
}

// Everything a win earns is stored by the win itself, so the frame's one commit holds it: a kill
// right after keeps the meter's step (and a full meter's phone) with the level and the coins,
// also when the chest comes before the meter shows.
TEST_F(MeterTest, AWinStoresItsMeterStepInItsOwnFrame) {
  struct Case {
    const char* name;
    int keys;
    float fill, after;
    bool fills;
  };
  const Case cases[] = {{"a step", 0, 2.9f, 4.35f, false},
                        {"the chest first", 3, 2.9f, 4.35f, false},
                        {"the meter fills", 0, 8.7f, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk({});
    W();
    P().SetInt("Keys", c.keys);
    ASSERT_TRUE(Boot());
    P().SetFloat("fillVal", c.fill);
    int coins = P().GetInt("coins", 0);
    int level = P().GetInt("levelnumber", 1);
    Ui().WinMethod();
    // Nothing has run since the win: this is what the frame's commit writes.
    EXPECT_NEAR(Stored(), c.after, 1e-4);
    EXPECT_EQ(P().GetInt("coins", 0), coins + 500);
    EXPECT_EQ(P().GetInt("levelnumber", 1), level + 1);
    int target = P().GetInt("GotStarPhoneValue", -1);
    EXPECT_EQ(P().GetInt("PhoneStar" + std::to_string(target) + "fill", 0), c.fills ? 1 : 0);
    EXPECT_EQ(P().GetInt("isphoneselected", -1), c.fills ? 0 : 1);
    W().StepSeconds(1.0);
    EXPECT_NEAR(Stored(), c.after, 1e-4) << "the fill that shows it adds nothing more";
    EXPECT_EQ(Active("Canvas/ChestPanel"), c.keys == 3);
  }
}

// Stored values from an older build or a damaged store: a valid target and value, never an
// index past the star list.
TEST_F(MeterTest, DamagedStoredValuesPickAValidTarget) {
  struct Case {
    const char* name;
    float fill;
    int selected, target;
    int earned;  // a star item already earned, or -1
    // A negative or NaN value counts as 0, giving 1.45 after the win. A usable value is kept even
    // when its target is bad: 2 + 1.45 = 3.45.
    float after;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"negative value", -20, 0, 0, -1, 1.45f},      {"not a number", nan, 0, 0, -1, 1.45f},
      {"target past the list", 2, 1, 99, -1, 3.45f}, {"negative target", 2, 1, -3, -1, 3.45f},
      {"target earned already", 2, 1, 2, 2, 3.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk({});
    W();
    P().SetFloat("fillVal", c.fill);
    P().SetInt("isphoneselected", c.selected);
    P().SetInt("GotStarPhoneValue", c.target);
    // Written before Boot, so the shop already leaves this item out of its locked list when the
    // win checks the target.
    if (c.earned >= 0) P().SetInt("PhoneStar" + std::to_string(c.earned) + "fill", 1);
    ASSERT_TRUE(Boot());
    Win();
    EXPECT_NEAR(Stored(), c.after, 1e-4);
    auto& locked = phoneShopManager::Instance->phoneStarLockedItems;
    int target = P().GetInt("GotStarPhoneValue", -1);
    // A valid target is one still locked, which rules out indices outside the list as well as
    // phones already earned.
    EXPECT_NE(std::find(locked.begin(), locked.end(), target), locked.end()) << target;
    EXPECT_EQ(Meter().unlockedNo, target);
  }
}

}  // namespace
}  // namespace ampere::game
