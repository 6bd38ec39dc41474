// The rest of the win screen in a shipped level: the coin multiplier bar's zones and frozen
// reward, the leaderboard's deal, the player's card and the interstitial after it closes, and
// reward screens authored too short.
#include <set>

#include "engine/serialize/scene_loader.h"
#include "engine/ui/event_system.h"
#include "game/rewards/auto_scroll.h"
#include "game/rewards/bar_meter_2x3x.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

const std::string kBarPrefix = "Canvas/MultiplierBar/";
const std::string kBoard = "Canvas/LeaderBoard/";
// Built from kBoard during static initialisation, which runs top to bottom within a file, so it
// has to stay below kBoard.
const std::string kList = kBoard + "Board/Window/List";

// Shortcuts for the tests below. Both helpers dereference what they look up without a null check,
// so they may be called only once Boot() has succeeded.
class WinScreenTest : public FlowTest {
 protected:
  BarMeter2x3x& Bar() { return *W().Get<BarMeter2x3x>("Canvas/MultiplierBar"); }
  // Holds the needle at local x (its swing stopped) and lets the bar read it.
  void Needle(float x) {
    // The animator goes off before the move, because a running swing could write its own x over
    // this one during the frame below. It stays off afterwards.
    W().Get<Animator>(kBarPrefix + "Bar/Needle")->SetEnabled(false);
    Transform& t = W().Find(kBarPrefix + "Bar/Needle")->transform();
    t.SetLocalPosition({x, t.localPosition().y, 0});
    W().StepFrames(1);
  }
};

TEST_F(WinScreenTest, TheNeedleSetsTheRewardAndAPressFreezesIt) {
  ASSERT_TRUE(Boot());
  Ui().WinMethod();
  W().StepSeconds(1);
  ASSERT_TRUE(Active("Canvas/MultiplierBar"));
  struct Zone {
    float x;
    const char* label;
  };
  // In order: 300 lies beyond every zone and keeps the last one's reward.
  const Zone zones[] = {{0, "+ 2500"},   {100, "+ 1500"}, {-180, "+ 1000"}, {180, "+ 1500"},
                        {300, "+ 1500"}, {-68, "+ 2500"}, {-69, "+ 1500"},  {256, "+ 1000"}};
  // One world serves the whole table, so a needle beyond the zones shows what the entry before it
  // left: 300 follows 180 and must still read 1500, but placed after -180 it would read 1000. The
  // pair -68 and -69 pins an edge, with -69 itself already outside the 2500 zone.
  for (const Zone& z : zones) {
    SCOPED_TRACE(z.x);
    Needle(z.x);
    EXPECT_EQ(TextOf(kBarPrefix + "VideoButton"), z.label);
  }
  Needle(100);
  // Read after WinMethod(), so the difference checked below holds only what is paid from here on.
  int coins = Ui().totalCoins;
  int scene = Scene();
  ASSERT_TRUE(W()->GetSystem<EventSystem>()->Click(kBarPrefix + "VideoButton").empty());
  W().StepFrames(2);
  Needle(0);  // the needle is stopped; even if it moved, the reward is the pressed one
  EXPECT_EQ(TextOf(kBarPrefix + "VideoButton"), "+ 1500");
  W().StepSeconds(6);
  EXPECT_EQ(Ui().totalCoins, coins + 1500);
  EXPECT_NE(Scene(), scene);
}

// While the needle swings, the label drawn in a frame names the zone the needle is drawn in, at
// every frame rate the swing crosses a zone edge.
TEST_F(WinScreenTest, TheLabelAndTheSwingingNeedleAgreeInEveryFrame) {
  ASSERT_TRUE(Boot());
  Ui().WinMethod();
  W().StepSeconds(1);
  ASSERT_TRUE(Active("Canvas/MultiplierBar"));
  Transform& needle = W().Find(kBarPrefix + "Bar/Needle")->transform();
  int disagreements = 0, zonesSeen = 0, last = -1;
  for (int frame = 0; frame < 240; ++frame) {
    W().StepFrames(1);
    int shown = Bar().ZoneAt(needle.localPosition().x, Bar().multi);
    disagreements += shown != Bar().multi;
    disagreements += TextOf(kBarPrefix + "VideoButton") != "+ " + std::to_string(Bar().totalEarningCoins);
    zonesSeen += shown != last;
    last = shown;
  }
  EXPECT_GT(zonesSeen, 2) << "the needle swung across zones";
  EXPECT_EQ(disagreements, 0);
}

// With no zone read yet there is no earlier reward to keep, so the bar has to fall back on 1000.
// At x = 300 in the test above, a zone had been read before.
TEST_F(WinScreenTest, APressBeforeTheNeedleReachesAZonePaysTheSmallestReward) {
  ASSERT_TRUE(Boot());
  Transform& needle = W().Find(kBarPrefix + "Bar/Needle")->transform();
  // Placed before WinMethod() opens the bar; moved any later, the needle could already have
  // crossed a zone and left its reward behind.
  needle.SetLocalPosition({-290, needle.localPosition().y, 0});  // outside every zone
  W().Get<Animator>(kBarPrefix + "Bar/Needle")->SetEnabled(false);
  Ui().WinMethod();
  W().StepSeconds(1);
  EXPECT_EQ(TextOf(kBarPrefix + "VideoButton"), "+ 1000");
  int coins = Ui().totalCoins;
  Bar().OnVideoButtonPress();
  W().StepSeconds(6);
  EXPECT_EQ(Ui().totalCoins, coins + 1000);
}

TEST_F(WinScreenTest, TheLeaderboardDealsFillsTheCardClosesAndAsksForTheInterstitial) {
  ASSERT_TRUE(Boot());
  Ui().WinMethod();
  W().StepFrames(2);
  AutoScroll& board = *W().Get<AutoScroll>(kList);
  // A set drops repeats, so equal sizes below mean that no two rows share a value. Images without
  // a sprite asset share one key, so two of them would count as a repeat.
  std::set<std::string> names, flags;
  for (auto& label : board.namesText) names.insert(label->text);
  for (auto& image : board.flagsImages) flags.insert(image->sprite.asset ? image->sprite.asset->name : "");
  EXPECT_EQ(names.size(), board.namesText.size()) << "no name twice";
  EXPECT_EQ(flags.size(), board.flagsImages.size()) << "no flag twice";

  W().StepSeconds(2);
  std::string rank = TextOf(kList + "/Row9/Rank"), coins = TextOf(kList + "/Row9/Coins");
  EXPECT_EQ(TextOf(kBoard + "Board/Card/Rank"), rank);
  EXPECT_EQ(TextOf(kBoard + "Board/Card/Coins"), coins);
  // The fallback of -1 makes a key that was never written fail the comparison for any ordinary
  // rank or amount.
  EXPECT_EQ(P().GetInt("rank_LeaderBoard", -1), std::stoi(rank));
  EXPECT_EQ(P().GetInt("coins_LeaderBoard", -1), std::stoi(coins));
  EXPECT_FLOAT_EQ(W().Find(kList)->transform().localPosition().y, AutoScroll::kScrollTargetY);
  // Checked here and again after the close, which places the request between roughly 2 and 3.1
  // seconds.
  EXPECT_FALSE(W().Logged("interstitial at \"LevelComplete\""));

  W().StepSeconds(1.1);  // 3.1 s after it opened
  EXPECT_FALSE(Active(kBoard + "Board"));
  EXPECT_TRUE(Active(kBoard + "Filler"));
  EXPECT_TRUE(W().Logged("interstitial at \"LevelComplete\""));
}

// A level canvas with the partners the reward screens name, and `screen` in it.
std::string Canvas(const std::string& screen) {
  // `screen` must be one complete JSON object: it lands after the comma as the third child of
  // Canvas, and the closing text ends the children, the canvas, the object list and the scene in
  // turn.
  return R"({"name": "T", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "UIManager"}], "children": [{"name": "WinPanel", "components": [{"type": "RectTransform"}]},
    {"name": "LeaderBoard", "components": [{"type": "RectTransform"}]}, )" +
         screen + "]}]}";
}

// Screens authored with fewer cases, rows or zones than the code reads fail to load, naming the
// file and the field, instead of failing in play.
TEST(RewardScreens, TooShortScreensFailToLoadNamingTheField) {
  struct Case {
    const char* name;
    const char* templ;
    const char* component;
    const char* fields;
    const char* field;
  };
  const Case cases[] = {
      {"eight cases", "ChestScreen", "ChestController",
       R"({"_case": ["/Canvas/Screen/Cases/Case0", "/Canvas/Screen/Cases/Case1", "/Canvas/Screen/Cases/Case2", "/Canvas/Screen/Cases/Case3", "/Canvas/Screen/Cases/Case4", "/Canvas/Screen/Cases/Case5",
                     "/Canvas/Screen/Cases/Case6", "/Canvas/Screen/Cases/Case7"]})",
       "_case"},
      {"too few amounts", "ChestScreen", "ChestController", R"({"money": [10, 20, 30]})", "money"},
      {"too few bursts", "ChestScreen", "ChestController",
       R"({"coinParticle": ["/Canvas/Screen/Bursts/Burst0"]})", "coinParticle"},
      {"a case without its lid", "ChestScreen", "ChestController",
       R"({"_case": ["/Canvas/Screen/Cases/Case0", "/Canvas/Screen/Cases/Case1",
        "/Canvas/Screen/Cases/Case2", "/Canvas/Screen/Cases/Case3", "/Canvas/Screen/Cases/Case4", "/Canvas/Screen/Cases/Case5", "/Canvas/Screen/Cases/Case6", "/Canvas/Screen/Cases/Case7", "/Canvas/Screen/Keys"]})",
       "_case[8]"},
      {"two zones", "MultiplierBar", "BarMeter2x3x",
       R"({"zones": [{"from": -69, "to": 69, "multi": 5}, {"from": -176, "to": 185, "multi": 3}]})", "zones"},
      {"an empty zone", "MultiplierBar", "BarMeter2x3x",
       R"({"zones": [{"from": -69, "to": 69, "multi": 5}, {"from": 1, "to": 1, "multi": 3},
                     {"from": -257, "to": 257, "multi": 2}]})",
       "zones[1]"},
      // 500 times this would not fit the coins' int.
      {"a multiplier past its range", "MultiplierBar", "BarMeter2x3x",
       R"({"zones": [{"from": -69, "to": 69, "multi": 2147483647}, {"from": -176, "to": 185, "multi": 3},
                     {"from": -257, "to": 257, "multi": 2}]})",
       "zones[0].multi"},
      {"fewer names than rows", "Leaderboard", "AutoScroll", R"({"names": ["Mia", "Leo"]})", "names"},
      {"fewer flags than rows", "Leaderboard", "AutoScroll", R"({"flagsSprites": []})", "flagsSprites"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string(c.component) == "AutoScroll" ? "Board/Window/List" : ".";
    std::string scene = Canvas(std::string(R"({"template": "prefabs/)") + c.templ +
                               R"(.json", "name": "Screen", "overrides": [{"path": ")" + path +
                               R"(", "component": ")" + c.component + R"(", "fields": )" + c.fields + "}]}");
    testing::TestWorld tw;
    std::string error;
    SceneLoader::Of(*tw).OpenSceneFromString(scene, "scenes/T.json", &error);
    EXPECT_NE(error.find("scenes/T.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  // As shipped, each loads.
  for (const char* templ : {"ChestScreen", "MultiplierBar", "Leaderboard", "UnlockMeter"}) {
    testing::TestWorld tw;
    std::string error;
    SceneLoader::Of(*tw).OpenSceneFromString(
        Canvas(std::string(R"({"template": "prefabs/)") + templ + R"(.json"})"), "scenes/T.json", &error);
    EXPECT_EQ(error, "") << templ;
  }
}

}  // namespace
}  // namespace ampere::game
