#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/input/input.h"
#include "engine/serialize/scene_loader.h"
#include "game/flow/level_scenes.h"
#include "game/flow/levelprogress.h"
#include "game/flow/main_menu.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/game_flow/scene_list.h"

namespace ampere::game {
namespace {

// Shipped list: 0 Boot, then the levels, then MainMenu last; read from the list, so adding
// levels keeps these cases true.
int MenuIndex() {
  std::ifstream in(std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "build.json");
  return static_cast<int>(Json::parse(in)["scenes"].size()) - 1;
}
// Scene indices count from 0, so a list of 12 scenes gives a menu index of 11 and level scenes 1
// to 10.
const int kMenu = MenuIndex();
const int kLastLevel = kMenu - 1;

TEST_F(FlowTest, StartUpAlwaysReachesALevelScene) {
  struct Case {
    const char* name;
    std::optional<int> storedLevel;
    bool readyBeforeMenu;
    bool withSdk;
    int lo, hi;  // the level scene opened lies in [lo, hi]
  };
  // A stored level from 1 to kLastLevel opens exactly that scene. From kMenu upwards any level
  // scene is accepted, since one is drawn, and values below 1 open level 1.
  const Case cases[] = {
      {"fresh installation", std::nullopt, false, true, 1, 1},
      {"stored regular level", 3, false, true, 3, 3},
      {"configuration ready before the menu opens", 2, true, true, 2, 2},
      {"no publisher SDK in the run", 2, false, false, 2, 2},
      {"level names the menu's index", kMenu, false, true, 1, kLastLevel},
      {"random phase", 57, false, true, 1, kLastLevel},
      {"huge", 2'000'000'000, false, true, 1, kLastLevel},
      {"negative", -5, false, true, 1, 1},
      {"the boot scene's index", 0, false, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config());
    if (!c.withSdk) platform::PublisherSdk::SetCurrent(nullptr);
    if (c.readyBeforeMenu) {
      sdk_->Setup();
      // Config sets a ready delay of 0.5 seconds, so one second makes the remote configuration
      // ready before any scene is open.
      sdk_->Advance(1);
      ASSERT_TRUE(sdk_->IsRemoteReady());
    }
    if (c.storedLevel) P().SetInt("level", *c.storedLevel);
    ASSERT_TRUE(Boot()) << "stuck in scene " << W()->activeScene().name();
    EXPECT_GE(Scene(), c.lo);
    EXPECT_LE(Scene(), c.hi);
    EXPECT_EQ(P().GetInt("level", 1), c.storedLevel.value_or(1)) << "start-up stores nothing";
  }
}

TEST_F(FlowTest, FreshInstallWinRecordsTheNextLevel) {
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(TextOf("Canvas/HUD/LevelShow/LevelText"), "LEVEL 1");
  Ui().win(2.5f);
  // The two steps bracket the delay of 2.5 seconds: no panel at 2.4, the panel at 2.6.
  W().StepSeconds(2.4);
  EXPECT_FALSE(Active("Canvas/WinPanel")) << "the win waits for its delay";
  W().StepSeconds(0.2);
  EXPECT_TRUE(Active("Canvas/WinPanel"));
  EXPECT_EQ(P().GetInt("level"), 2);
  EXPECT_EQ(P().GetInt("levelnumber"), 2);
  EXPECT_EQ(P().GetInt("coins"), 500);
  EXPECT_EQ(P().GetInt("ProgressNumber"), 2);
  EXPECT_EQ(TextOf("Canvas/HUD/LevelShow/LevelText"), "LEVEL 1") << "the HUD keeps this level's number";
  Ui().OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(TextOf("Canvas/HUD/LevelShow/LevelText"), "LEVEL 2");
  EXPECT_EQ(TextOf("Canvas/HUD/Coins/CoinText"), "500");
}

TEST_F(FlowTest, StepsAndPhasesOfACompletion) {
  struct Case {
    const char* name;
    int level, levelnumber, randomLevel;  // stored before the level opens
    bool shift;
    int abAdd;
    int storedAfter, randomAfter, openedScene;  // 0: the drawn one of the random lists; -1: any level
  };
  const Case cases[] = {
      {"regular step", 1, 1, 1, false, 1, 2, 1, 2},
      {"shifted by two", 1, 1, 1, true, 2, 3, 1, 3},
      // The last level's authored l is 0: the boot scene, whose menu then draws a level scene.
      {"regular into the random phase", kLastLevel, 8, 5, false, 1, kMenu, 5, -1},
      // The random phase keeps "level" just past the last level, whatever the level number.
      {"random phase, list 12 wraps", kMenu, kMenu + 3, 12, false, 1, kMenu, 1, 0},
      {"random phase, list 3", 99, kMenu + 10, 3, false, 1, kMenu, 4, 0},
      {"random phase, a level number below the level count", kMenu, 44, 3, false, 1, kMenu, 4, 0},
      {"random phase, skipped levels", kMenu, kLastLevel - 3, 7, true, 2, kMenu, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config());
    P().SetInt("level", c.level);
    P().SetInt("levelnumber", c.levelnumber);
    P().SetInt("randomLevel", c.randomLevel);
    ASSERT_TRUE(Boot());
    Ui().shiftLevel = c.shift;
    Ui().abAddLevel = c.abAdd;
    Ui().WinMethod();
    EXPECT_EQ(P().GetInt("level"), c.storedAfter);
    EXPECT_EQ(P().GetInt("levelnumber"), c.levelnumber + 1);
    EXPECT_EQ(P().GetInt("randomLevel", 1), c.randomAfter);
    int drawn = Ui().l;
    Ui().OnNextbuttonPress();
    ASSERT_TRUE(NextLevel());
    if (c.openedScene > 0) {
      EXPECT_EQ(Scene(), c.openedScene);
    } else if (c.openedScene == 0) {
      EXPECT_EQ(Scene(), drawn) << "the next button opens the drawn level";
    }
    EXPECT_TRUE(Scene() >= 1 && Scene() <= kLastLevel);
  }
}

// Saves as earlier versions wrote them: a completion in the random phase stored the level number
// in "level", which then read as a build index (31 beside level number 53), or as the random
// phase while it was past the list. Each opens the level it names, under its own level number,
// and the next completion stores the random phase's place.
TEST_F(FlowTest, EarlierSavesOpenTheLevelTheyName) {
  struct Case {
    const char* name;
    int level, levelnumber;
    int lo, hi;           // the level scene opened lies in [lo, hi]
    bool randomAfterWin;  // false: "level" walks on by the opened scene's step
  };
  const Case cases[] = {
      {"a build index beside a larger level number", 31, 53, 31, 31, false},
      {"a level number in \"level\", past the list", kMenu + 4, kMenu + 3, 1, kLastLevel, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config());
    P().SetInt("level", c.level);
    P().SetInt("levelnumber", c.levelnumber);
    ASSERT_TRUE(Boot());
    EXPECT_GE(Scene(), c.lo);
    EXPECT_LE(Scene(), c.hi);
    EXPECT_EQ(TextOf("Canvas/HUD/LevelShow/LevelText"), "LEVEL " + std::to_string(c.levelnumber));
    Ui().WinMethod();
    int opened = Scene();
    EXPECT_EQ(P().GetInt("level"),
              c.randomAfterWin ? kMenu : opened + scene_list::StepsOf(scene_list::Names()[opened]).Step());
    EXPECT_EQ(P().GetInt("levelnumber"), c.levelnumber + 1);
  }
}

// The menu is found by its name: a level listed after it is a level, and the menu is not one.
TEST_F(FlowTest, ALevelListedAfterTheMenuIsPlayed) {
  std::vector<std::string> list = SceneLoader::Of(*W()).sceneList();
  list.push_back("scenes/Level2.json");
  SceneLoader::Of(*W()).SetSceneList(list);
  const int appended = static_cast<int>(list.size()) - 1;
  P().SetInt("level", appended);
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Scene(), appended);
  EXPECT_EQ(LastLevelScene(), appended);
  EXPECT_FALSE(IsLevelScene(kMenu));
  Ui().WinMethod();
  EXPECT_EQ(P().GetInt("level"), appended + 1) << "past the last level: the random phase";
  Ui().OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  EXPECT_NE(Scene(), kMenu);
}

// A designer opens any level directly (--scene): the HUD shows that level's place in the list,
// the player's own number only on the level the store opens, and the store is left as it was.
TEST_F(FlowTest, ALevelOpenedDirectlyShowsItsPlaceAndKeepsTheStore) {
  struct Case {
    const char* name;
    std::optional<int> level, levelnumber;  // stored
    int opened;
    int shown;
  };
  const Case cases[] = {
      {"fresh store", std::nullopt, std::nullopt, 5, 5},
      {"another level than the stored one", 2, 2, 9, 9},
      {"the stored level, under the player's number", 7, 4, 7, 4},
      {"a stored index below the list opens the first level", 0, 6, 1, 6},
      {"random phase: the player's number on any level", kMenu, 80, 3, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config());
    if (c.level) P().SetInt("level", *c.level);
    if (c.levelnumber) P().SetInt("levelnumber", *c.levelnumber);
    W().OpenSceneFile("scenes/" + scene_list::Names()[c.opened] + ".json");
    ASSERT_TRUE(W().StepUntil([] { return UIManager::instance && UIManager::instance->started(); }, 2));
    ASSERT_EQ(Scene(), c.opened);
    EXPECT_EQ(TextOf("Canvas/HUD/LevelShow/LevelText"), "LEVEL " + std::to_string(c.shown));
    EXPECT_EQ(P().HasKey("level"), c.level.has_value());
    EXPECT_EQ(P().HasKey("levelnumber"), c.levelnumber.has_value());
    EXPECT_EQ(P().GetInt("level", -1), c.level.value_or(-1));
    EXPECT_EQ(P().GetInt("levelnumber", -1), c.levelnumber.value_or(-1));
  }
}

TEST_F(FlowTest, RetryAndTheSKey) {
  P().SetInt("randomLevel", 6);
  ASSERT_TRUE(Boot());
  Ui().fail(0.5f);
  W().StepSeconds(0.6);
  ASSERT_TRUE(Active("Canvas/FailPanel"));
  Ui().RetryLevel();
  ASSERT_TRUE(NextLevel());
  EXPECT_EQ(Scene(), 1);
  // HasKey tells a key that was never written from one that holds its default, which a plain read
  // could not.
  EXPECT_FALSE(P().HasKey("level"));
  EXPECT_FALSE(P().HasKey("levelnumber"));
  EXPECT_EQ(P().GetInt("randomLevel"), 6) << "a retry changes no progression key";

  size_t before = EventCount();
  // The release is queued only after the next level has started, so the key is held down across
  // the scene load.
  Input::Of(*W()).Queue({InputEvent::Kind::KeyDown, {}, "s"});
  ASSERT_TRUE(NextLevel());
  Input::Of(*W()).Queue({InputEvent::Kind::KeyUp, {}, "s"});
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(P().GetInt("level"), 2);
  EXPECT_EQ(P().GetInt("levelnumber"), 2);
  EXPECT_EQ(P().GetInt("coins"), 0) << "S records the level without paying";
  EXPECT_EQ(Events(before), (std::vector<std::string>{"missionCompleted missionID=1 missionStartedType=Retry",
                                                      "missionStarted missionID=2 missionStartedType=New"}));
}

TEST_F(FlowTest, NextButtonWithoutACompletionUsesTheScenesStep) {
  P().SetInt("level", 2);
  ASSERT_TRUE(Boot());
  Ui().OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  // Scene 2 plus its step of 1. The stored level stays at 2 because no completion was recorded.
  EXPECT_EQ(Scene(), 3);
  EXPECT_EQ(P().GetInt("level"), 2);
}

TEST_F(FlowTest, OutOfRangeStoredValuesStillGiveAPlayableLevel) {
  P().SetInt("levelnumber", -3);
  P().SetInt("ProgressNumber", 15);
  P().SetInt("Keys", 7);
  // Only 47 below the largest int, so the win's 500 coins would overflow a plain addition.
  P().SetInt("coins", 2'147'483'600);
  ASSERT_TRUE(Boot());
  EXPECT_EQ(TextOf("Canvas/HUD/LevelShow/LevelText"), "LEVEL 1");
  EXPECT_EQ(Ui().collectedKeysCount, 3);
  EXPECT_EQ(Ui().lP->progressNumber, 9) << "drawn on the last marker";
  Ui().WinMethod();
  EXPECT_EQ(P().GetInt("coins"), 2'147'483'647) << "coins stop at the top instead of wrapping";
  EXPECT_EQ(P().GetInt("ProgressNumber"), 1);
  EXPECT_EQ(P().GetInt("levelnumber"), 2);
}

TEST_F(FlowTest, ProgressStrip) {
  struct Case {
    int stored, total;
    int filledAfterStart;
    bool extraKept;
    int storedAfterWin;
  };
  // Position 0 counts as 1, so a win stores 2. A win on the last marker starts over: 9 of 9 gives
  // 1, but 9 of 10 goes on to 10, and 10 of 10 gives 1. The tenth marker exists only when the
  // total is 10.
  const Case cases[] = {
      {0, 9, 1, false, 2}, {9, 9, 9, false, 1}, {9, 10, 9, true, 10}, {10, 10, 10, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.stored << " of " << c.total);
    TearDown();
    MakeSdk(Config());
    if (c.stored) P().SetInt("ProgressNumber", c.stored);
    // Boot() is split in two here so that the listener is in place before the level scene loads.
    W().OpenSceneFile("scenes/Boot.json");
    // The A/B groups set the marker count at wake-up, before the strip's start.
    W()->AddSceneLoadedListener([total = c.total](ampere::Scene&) {
      if (auto* strip = World::current()->FindObjectOfType<levelprogress>()) strip->totalLevel = total;
    });
    ASSERT_TRUE(NextLevel());
    // NextLevel waits for the level controller's start only; the extra frame lets the strip draw
    // itself as well.
    W().StepFrames(1);
    int filled = 0;
    // Active is false for a path that is not found, so a removed tenth marker simply counts as not
    // filled.
    for (int i = 1; i <= 10; ++i)
      if (Active("Canvas/HUD/Progress/Markers/Marker" + std::to_string(i) + "/Filled")) ++filled;
    EXPECT_EQ(filled, c.filledAfterStart);
    std::string current = "Canvas/HUD/Progress/Markers/Marker" + std::to_string(c.filledAfterStart);
    EXPECT_TRUE(Active(current + "/Current"));
    EXPECT_TRUE(W().Get<Animator>(current)->enabled());
    EXPECT_EQ(W().Find("Canvas/HUD/Progress/Markers/Marker10") != nullptr, c.extraKept);
    Ui().WinMethod();
    EXPECT_EQ(P().GetInt("ProgressNumber"), c.storedAfterWin);
  }
}

}  // namespace
}  // namespace ampere::game
