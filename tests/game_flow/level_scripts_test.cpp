#include <fstream>

#include "engine/app/runner.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/game_flow/scene_list.h"

namespace ampere::game {
namespace {

// Every shipped level has a winning and a losing script in assets/levels/, played on the level
// opened directly as the ampere program does it.
TEST_F(FlowTest, EveryLevelScriptEndsAsItsNameSays) {
  auto levels = std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "levels";
  int played = 0;
  for (auto& entry : std::filesystem::directory_iterator(levels)) {
    std::string file = entry.path().filename().string();
    bool win = file.ends_with(".win.txt");
    if (!win && !file.ends_with(".lose.txt")) continue;
    std::string scene = file.substr(0, file.find('.'));
    SCOPED_TRACE(file);
    testing::TempDir dir;
    Log::SetQuiet(true);
    RunOptions o;
    o.headless = true;
    o.dataDir = dir.path() / "data";
    o.scene = scene;
    o.script = entry.path();
    o.seed = 11;
    o.report = dir.path() / "report.json";
    ASSERT_EQ(RunGame(o), 0);
    std::ifstream in(*o.report);
    Json r = Json::parse(in);
    EXPECT_EQ(r["scene"]["name"], scene) << "the level stays open on its end panel";
    std::string ended;
    for (auto& e : r["analytics"])
      if (e["event"] == "missionCompleted" || e["event"] == "missionFailed")
        ended += e["event"].get<std::string>();
    // A bonus level (the ball maze) has no loss: both its scripts end in the bonus win, the
    // losing one with a smaller bonus.
    std::ifstream sceneFile(std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "scenes" / (scene + ".json"));
    bool bonus =
        std::string(std::istreambuf_iterator<char>(sceneFile), {}).find("MazeBall.json") != std::string::npos;
    if (bonus) {
      EXPECT_EQ(ended, "missionCompleted");
      ++played;
      continue;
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
    ++played;
  }
  platform::PublisherSdk::SetCurrent(nullptr);
  EXPECT_GE(played, 2);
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
    Log::SetQuiet(true);
    std::ofstream(dir.path() / "script.txt") << c.script;
    RunOptions o;
    o.headless = true;
    o.dataDir = dir.path() / "data";
    o.scene = "Level1";
    o.script = dir.path() / "script.txt";
    o.seed = 11;
    o.report = dir.path() / "report.json";
    ASSERT_EQ(RunGame(o), 0) << "every click found its control";
    std::ifstream in(*o.report);
    Json r = Json::parse(in);
    EXPECT_EQ(r["scene"]["name"], c.scene);
    int started = 0;
    for (auto& e : r["analytics"]) started += e["event"] == "missionStarted";
    EXPECT_EQ(started, c.missionsStarted);
  }
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
