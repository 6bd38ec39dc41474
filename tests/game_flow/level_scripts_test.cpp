#include <fstream>
#include <set>

#include "tests/game_flow/flow_fixture.h"
#include "tests/game_flow/headless_play.h"
#include "tests/game_flow/scene_list.h"

namespace ampere::game {
namespace {

const std::filesystem::path kAssets = AMPERE_DEFAULT_ASSET_DIR;

// The scenes that have a script in assets/levels/ (<Scene>.win.txt, <Scene>.lose.txt), sorted.
std::vector<std::string> ScriptedScenes() {
  std::set<std::string> scenes;
  for (auto& entry : std::filesystem::directory_iterator(kAssets / "levels")) {
    std::string file = entry.path().filename().string();
    if (file.ends_with(".win.txt") || file.ends_with(".lose.txt"))
      scenes.insert(file.substr(0, file.find('.')));
  }
  return {scenes.begin(), scenes.end()};
}

// Every listed level and every scripted scene: a listed level without scripts is a case that
// fails, not one that is never made.
std::vector<std::string> LevelCases() {
  std::set<std::string> scenes;
  for (const std::string& s : ScriptedScenes()) scenes.insert(s);
  try {
    for (const std::string& s : scene_list::Levels()) scenes.insert(s);
  } catch (const std::exception&) {
    // An unreadable list: the scene list's own tests name the fault.
  }
  return {scenes.begin(), scenes.end()};
}

// Every shipped level has a winning and a losing script in assets/levels/, played on the level
// opened directly as the ampere program does it. One case per level, so that CTest can run the
// levels side by side (tests/game_flow/CMakeLists.txt registers one for every listed level).
class LevelScriptPlay : public FlowTest {
 protected:
  void Play(const std::string& scene, bool win, int fps = 60) {
    std::string file = scene + (win ? ".win.txt" : ".lose.txt");
    SCOPED_TRACE(file + " at " + std::to_string(fps) + " fps");
    ASSERT_TRUE(std::filesystem::exists(kAssets / "levels" / file)) << "every level has both scripts";
    testing::TempDir dir;
    HeadlessPlay run = PlayHeadless(dir, scene, kAssets / "levels" / file, 11, fps);
    ASSERT_EQ(run.exitCode, 0);
    const Json& r = run.report;
    EXPECT_EQ(r["fps"], fps);
    EXPECT_EQ(r["scene"]["name"], scene) << "the level stays open on its end panel";
    std::string ended = MissionEnds(r);
    // A bonus level (the ball maze) has no loss: both its scripts end in the bonus win, the
    // losing one with a smaller bonus.
    std::ifstream sceneFile(kAssets / "scenes" / (scene + ".json"));
    bool bonus =
        std::string(std::istreambuf_iterator<char>(sceneFile), {}).find("MazeBall.json") != std::string::npos;
    if (bonus) {
      EXPECT_EQ(ended, "missionCompleted");
      return;
    }
    EXPECT_EQ(ended, win ? "missionCompleted" : "missionFailed");
    // A near miss on the way pays 5 coins for each coin of its burst that reaches the counter.
    int nearMisses = 0;
    for (auto& line : r["log"]) {  // this run's lines only: the log history outlives a run
      std::string text = line["text"].get<std::string>();
      if (text.starts_with("data directory:")) nearMisses = 0;
      nearMisses += text == "Near Miss!";
    }
    int coins = r["prefs"].value("coins", 0);
    if (win && nearMisses > 0) {
      EXPECT_GT(coins, 500);
      EXPECT_EQ((coins - 500) % 5, 0);
    } else {
      EXPECT_EQ(coins, win ? 500 : 0);
    }
    int index = r["scene"]["buildIndex"].get<int>();
    // The scene's authored step: the shipped remote configuration turns no A/B group on.
    if (win)
      EXPECT_EQ(r["prefs"]["level"], index + scene_list::StepsOf(scene).Step());
    else
      EXPECT_FALSE(r["prefs"].contains("level"));
  }
};

class LevelScriptTest : public LevelScriptPlay, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelScriptTest, EndsAsItsNameSays) {
  Play(GetParam(), true);
  Play(GetParam(), false);
  platform::PublisherSdk::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScriptTest, ::testing::ValuesIn(LevelCases()),
                         [](const auto& info) { return info.param; });

// The same game at any frame rate: both scripts of every level end as they do at 60 fps, at a
// phone browser's 30 and a fast screen's 120 (the frame time is the runner's --fps).
class LevelScriptAtFrameRate : public LevelScriptPlay,
                               public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

TEST_P(LevelScriptAtFrameRate, EndsAsItsNameSays) {
  auto [scene, fps] = GetParam();
  Play(scene, true, fps);
  Play(scene, false, fps);
  platform::PublisherSdk::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScriptAtFrameRate,
                         ::testing::Combine(::testing::ValuesIn(LevelCases()), ::testing::Values(30, 120)),
                         [](const auto& info) {
                           return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param)) +
                                  "fps";
                         });

// CTest plays only the levels of the scene list; a script of any other scene would never run.
TEST_F(FlowTest, EveryLevelScriptBelongsToAListedScene) {
  std::ifstream in(kAssets / "build.json");
  Json list = Json::parse(in);
  std::set<std::string> listed;
  for (auto& path : list["scenes"])
    listed.insert(std::filesystem::path(path.get<std::string>()).stem().string());
  std::vector<std::string> scripted = ScriptedScenes();
  EXPECT_GE(scripted.size(), 1u);
  for (const std::string& scene : scripted) EXPECT_TRUE(listed.contains(scene)) << scene;
}

// The end panels' buttons, pressed as a player would: next opens the next level, retry (after
// its interstitial) plays the same level again.
TEST_F(FlowTest, EndPanelButtonsLeadOn) {
  struct Case {
    const char* name;
    const char* script;
    const char* scene;
    int missionsStarted;
  };
  const Case cases[] = {
      {"next", "tap 540 1500\nwait 5.5\nclick Canvas/MultiplierBar/NoThanks\nwait 2\n", "Level2", 2},
      {"retry", "drag 540 1500 600 1500 0.5\nwait 8\nclick Canvas/FailPanel/RetryButton\nwait 3\n", "Level1",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    std::ofstream(dir.path() / "script.txt") << c.script;
    HeadlessPlay run = PlayHeadless(dir, "Level1", dir.path() / "script.txt", 11);
    ASSERT_EQ(run.exitCode, 0) << "every click found its control";
    const Json& r = run.report;
    EXPECT_EQ(r["scene"]["name"], c.scene);
    int started = 0;
    for (auto& e : r["analytics"]) started += e["event"] == "missionStarted";
    EXPECT_EQ(started, c.missionsStarted);
  }
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
